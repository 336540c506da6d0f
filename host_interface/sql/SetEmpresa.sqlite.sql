update temp.kaldo_contexto set codigo_empresa = :empresa
