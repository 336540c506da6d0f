-- KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia: the pending
-- inconsistencies are recorded for the window to list.
INSERT INTO kaldo_fis.inconsistencia_contabilizacao
       (codigo_empresa, data, chave, especie, documento, descricao_erro)
SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM kaldo_fis.inconsistencia_pendente;
