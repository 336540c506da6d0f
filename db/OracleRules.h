#pragma once
// Oracle's comparison rules on an SQLite connection of the rendition:
// upper() and lower() over every letter, a case-sensitive LIKE counting
// characters rather than bytes (its pattern at most Oracle's 4,000 bytes,
// its match open to sqlite3_interrupt()), and the collation PT_BR that sorts names as
// a Brazilian Oracle session does. Built into the rendition's library (called
// directly) and as the loadable extension libkaldo_oracle_rules.so for
// connections the module does not open itself (the SQLite ODBC driver's
// LoadExt, a host's own handle). Plain SQLite and ICU: no Qt here.
#include <sqlite3.h>

// The marker function that tells a connection with these rules: it returns
// this version.
#define KALDO_ORACLE_RULES_VERSION 1

// Registers the rules on db. SQLite derives this name from the file name
// when loading the extension without an entry point, as LoadExt does.
// Returns an SQLite result code; on failure *errorMessage (if given) holds a
// message from sqlite3_malloc.
extern "C" int sqlite3_kaldooraclerules_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api);
