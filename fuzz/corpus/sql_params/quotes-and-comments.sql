select 'it''s :nao', "col:nao" -- :comentario
  from t /* :bloco */ where x = :sim and y::text = 'a' and z := :outro_$#
