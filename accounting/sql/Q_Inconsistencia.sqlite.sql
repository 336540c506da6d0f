-- substr counts characters in both engines; ISO dates sort as dates do.
-- Oracle puts a null last in an ascending sort (SQLite first).
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from kaldo_fis.inconsistencia_contabilizacao i
order by i.data nulls last,
         i.especie nulls last
 
