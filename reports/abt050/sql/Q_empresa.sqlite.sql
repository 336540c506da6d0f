SELECT /*PRG #8097*/
* FROM(
SELECT CODIGO_EMPRESA "Código",
-- to_char(code, '09'): a sign position and two digits; hash signs when the
-- code does not fit. Concatenating a null gives the rest, as in Oracle.
'('||CASE WHEN codigo_empresa BETWEEN 0 AND 99 THEN ' '||printf('%02d', codigo_empresa)
          WHEN codigo_empresa BETWEEN -99 AND -1 THEN '-'||printf('%02d', -codigo_empresa)
          ELSE '###' END||') '||coalesce(razao_social, '') "Descrição"
FROM KALDO_FIS.EMPRESA
WHERE EXISTS (SELECT 1 FROM kaldo.permissao_empresa pe
               WHERE pe.usuario = (SELECT usuario FROM temp.kaldo_contexto)
                 AND pe.codigo_empresa = empresa.codigo_empresa)
UNION ALL
SELECT 0 "Código",
'< Todas >' "Descrição"
) ORDER BY "Código"
