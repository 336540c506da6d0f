delete kaldo.kaldo_session where name like '*BDE*%'
