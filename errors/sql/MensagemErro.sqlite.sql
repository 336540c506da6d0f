-- kaldo.pkg_erro.mensagem_erro(:1): the first row (by ordem) whose fragment
-- occurs in the raw message; the raw message itself when none does. A null
-- mensagem is the function returning null.
select case when exists (select 1 from kaldo.mensagem_erro m where instr(:1, m.fragmento) > 0)
            then (select m.mensagem
                    from kaldo.mensagem_erro m
                   where instr(:1, m.fragmento) > 0
                   order by m.ordem nulls last, m.rowid
                   limit 1)
            else :1
       end mensagem
