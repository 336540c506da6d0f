-- KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia, then the
-- recorded list emptied.
DELETE FROM kaldo_fis.inconsistencia_pendente;
DELETE FROM kaldo_fis.inconsistencia_contabilizacao;
