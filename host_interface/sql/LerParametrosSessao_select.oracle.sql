select * from kaldo.kaldo_session where name like '*BDE*%' order by n_value
