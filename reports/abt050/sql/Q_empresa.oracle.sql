SELECT /*PRG #8097*/
* FROM(
SELECT CODIGO_EMPRESA "Código",
'('||to_char(codigo_empresa,'09')||') '||razao_social "Descrição"
FROM KALDO_FIS.EMPRESA
WHERE kaldo.permissao_empresa(empresa.codigo_empresa) = 1
UNION ALL
SELECT 0 "Código",
'< Todas >' "Descrição"
FROM DUAL
) ORDER BY "Código"
