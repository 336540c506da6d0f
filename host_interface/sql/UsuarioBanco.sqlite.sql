select usuario "USER" from temp.kaldo_contexto
