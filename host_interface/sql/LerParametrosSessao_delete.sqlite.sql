delete from kaldo.kaldo_session where substr(name, 1, 5) = '*BDE*'
