-- SQLite's LIKE ignores case; the hand-over marker must match exactly.
-- Oracle puts a null last in an ascending sort (SQLite first).
select * from kaldo.kaldo_session where substr(name, 1, 5) = '*BDE*' order by n_value nulls last
