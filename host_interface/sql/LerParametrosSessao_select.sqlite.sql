-- SQLite's LIKE ignores case; the hand-over marker must match exactly.
select * from kaldo.kaldo_session where substr(name, 1, 5) = '*BDE*' order by n_value
