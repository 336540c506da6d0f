select RAZAO_SOCIAL NOME from KALDO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
