select codigo_empresa EMPRESA from temp.kaldo_contexto
