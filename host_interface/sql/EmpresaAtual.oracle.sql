select KALDO.PKG_KALDO.Get_Empresa EMPRESA from dual
