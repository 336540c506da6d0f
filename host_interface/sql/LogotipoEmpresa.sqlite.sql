SELECT LOGOTIPO FROM KALDO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = (select codigo_empresa from temp.kaldo_contexto)
