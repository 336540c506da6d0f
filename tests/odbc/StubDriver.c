/* A minimal ODBC driver for the tests: it connects, names the database
 * system its data source says (attribute Dbms) and checks the password
 * (attribute Password). Statements are taken and reach no database: a query
 * (select or with) has one text column and no rows, anything else no
 * result. Each bound parameter's C type, SQL type, size and decimal digits
 * go to the file STUB_ODBC_LOG names, one line a call, and each statement's
 * text to the file STUB_ODBC_SQL_LOG names (a line each), with the connection's
 * transaction calls as lines of their own ("-- autocommit off", "-- commit"). Its refusal repeats
 * the password it was given, as careless drivers do, so that the tests see
 * the module keep it out of its messages.
 *
 * The file STUB_ODBC_ANSWERS names, when set, says how "Oracle" answers.
 * A block starts with a line "?<text>" and serves every statement whose
 * text (line breaks as blanks) holds that text, without regard to case; the
 * first block that matches wins. Its other lines:
 *   =NAME:TYPE<tab>NAME:TYPE...   the result's columns (text, number, timestamp)
 *   VALUE<tab>VALUE...            a row ("\N" for null)
 *   !STATE<tab>NATIVE<tab>MESSAGE the error the execution ends in
 * Lines starting with '#' are notes. A statement no block serves is answered
 * as without the file. */
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MaxColumns = 16, MaxRows = 256, MaxCell = 512 };
enum { Text, Number, Stamp };

typedef struct {
    char dbms[64];
    int columns; /* of the statement's result */
    char state[6];
    char message[512];
    int native;
    int hasDiag;
    int manualCommit; /* a connection's autocommit is on until turned off */
    /* A statement's answer from the answers file. */
    int answered;
    char names[MaxColumns][64];
    int types[MaxColumns];
    int rows;
    char* cells[MaxRows][MaxColumns]; /* null: SQL NULL */
    int row;                          /* the current row, -1 before the first */
    int failing;                      /* the execution ends in the error below */
    char failState[6];
    int failNative;
    char failMessage[512];
} Handle;

static void forget(Handle* h)
{
    for (int r = 0; r < h->rows; ++r)
        for (int c = 0; c < h->columns; ++c)
            free(h->cells[r][c]);
    h->answered = h->rows = h->failing = 0;
    h->row = -1;
}

/* Splits a line at its tabs, in place; returns the number of fields. */
static int fields(char* line, char** out, int most)
{
    int n = 0;
    for (char* p = line; n < most;) {
        out[n++] = p;
        char* tab = strchr(p, '\t');
        if (!tab)
            break;
        *tab = 0;
        p = tab + 1;
    }
    return n;
}

static int contains(const char* text, const char* part)
{
    size_t n = strlen(part);
    if (!n)
        return 0;
    for (; *text; ++text)
        if (strncasecmp(text, part, n) == 0)
            return 1;
    return 0;
}

/* Looks the statement up in the answers file; whether a block served it. */
static int answer(Handle* h, const char* text)
{
    const char* path = getenv("STUB_ODBC_ANSWERS");
    char line[4096];
    int serving = 0, served = 0;
    FILE* f = path && *path ? fopen(path, "r") : NULL;
    if (!f)
        return 0;
    while (fgets(line, sizeof line, f)) {
        char* parts[MaxColumns];
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == '#')
            continue;
        if (line[0] == '?') {
            if (served)
                break;
            serving = contains(text, line + 1);
            served = serving;
            continue;
        }
        if (!serving)
            continue;
        h->answered = 1;
        if (line[0] == '!') {
            int n = fields(line + 1, parts, 3);
            h->failing = 1;
            strncpy(h->failState, parts[0], sizeof h->failState - 1);
            h->failState[sizeof h->failState - 1] = 0;
            h->failNative = n > 1 ? atoi(parts[1]) : 0;
            snprintf(h->failMessage, sizeof h->failMessage, "%s", n > 2 ? parts[2] : "");
        } else if (line[0] == '=') {
            h->columns = fields(line + 1, parts, MaxColumns);
            for (int c = 0; c < h->columns; ++c) {
                char* type = strchr(parts[c], ':');
                h->types[c] = Text;
                if (type) {
                    *type++ = 0;
                    h->types[c] = strcmp(type, "number") == 0 ? Number : strcmp(type, "timestamp") == 0 ? Stamp : Text;
                }
                snprintf(h->names[c], sizeof h->names[c], "%s", parts[c]);
            }
        } else if (h->rows < MaxRows) {
            int n = fields(line, parts, MaxColumns);
            for (int c = 0; c < h->columns; ++c)
                h->cells[h->rows][c] = c < n && strcmp(parts[c], "\\N") != 0 ? strdup(parts[c]) : NULL;
            ++h->rows;
        }
    }
    fclose(f);
    return served;
}

static void logSql(const char* text, size_t size)
{
    const char* sqlLog = getenv("STUB_ODBC_SQL_LOG");
    if (sqlLog && *sqlLog) {
        FILE* log = fopen(sqlLog, "a");
        if (log) {
            /* One line a statement: its line breaks as blanks. */
            for (size_t i = 0; i < size; ++i)
                fputc(text[i] == '\n' || text[i] == '\r' ? ' ' : text[i], log);
            fputc('\n', log);
            fclose(log);
        }
    }
}

static void copyText(char* to, size_t size, const SQLCHAR* from, SQLSMALLINT length)
{
    size_t n = from ? (length == SQL_NTS ? strlen((const char*)from) : (size_t)length) : 0;
    if (n >= size)
        n = size - 1;
    if (n)
        memcpy(to, from, n);
    to[n] = 0;
}

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output)
{
    (void)type;
    (void)input;
    *output = calloc(1, sizeof(Handle));
    return *output ? SQL_SUCCESS : SQL_ERROR;
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    (void)type;
    if (handle)
        forget((Handle*)handle);
    free(handle);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    (void)env; (void)attribute; (void)value; (void)length;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    (void)length;
    if (attribute == SQL_ATTR_AUTOCOMMIT) {
        const int manual = (SQLULEN)value == SQL_AUTOCOMMIT_OFF;
        const char* line = manual ? "-- autocommit off" : "-- autocommit on";
        ((Handle*)dbc)->manualCommit = manual;
        logSql(line, strlen(line));
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT completion)
{
    const char* line = completion == SQL_COMMIT ? "-- commit" : "-- rollback";
    (void)type; (void)handle;
    logSql(line, strlen(line));
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER size,
                                    SQLINTEGER* length)
{
    (void)size;
    if (value)
        *(SQLUINTEGER*)value = attribute == SQL_ATTR_AUTOCOMMIT
                                   ? (((Handle*)dbc)->manualCommit ? SQL_AUTOCOMMIT_OFF : SQL_AUTOCOMMIT_ON)
                                   : 0;
    if (length)
        *length = sizeof(SQLUINTEGER);
    return SQL_SUCCESS;
}

static SQLRETURN login(Handle* h, const char* dsn, const char* password)
{
    char expected[128];
    SQLGetPrivateProfileString(dsn, "Dbms", "Oracle", h->dbms, sizeof h->dbms, "odbc.ini");
    SQLGetPrivateProfileString(dsn, "Password", "", expected, sizeof expected, "odbc.ini");
    if (strcmp(expected, password) != 0) {
        strcpy(h->state, "28000");
        snprintf(h->message, sizeof h->message, "[Stub] login refused: password '%s' is wrong", password);
        h->hasDiag = 1;
        return SQL_ERROR;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLConnect(SQLHDBC dbc, SQLCHAR* dsn, SQLSMALLINT dsnLength, SQLCHAR* user, SQLSMALLINT userLength,
                             SQLCHAR* password, SQLSMALLINT passwordLength)
{
    char name[128], pwd[128];
    (void)user; (void)userLength;
    copyText(name, sizeof name, dsn, dsnLength);
    copyText(pwd, sizeof pwd, password, passwordLength);
    return login((Handle*)dbc, name, pwd);
}

/* Finds KEY=value (or KEY={value}) in a connection string. */
static void attribute(const char* text, const char* key, char* out, size_t size)
{
    size_t keyLength = strlen(key);
    out[0] = 0;
    for (const char* p = text; *p;) {
        const char* end = strchr(p, ';');
        size_t n = end ? (size_t)(end - p) : strlen(p);
        if (n > keyLength && strncasecmp(p, key, keyLength) == 0 && p[keyLength] == '=') {
            const char* v = p + keyLength + 1;
            size_t vn = n - keyLength - 1;
            if (vn >= 2 && v[0] == '{' && v[vn - 1] == '}') {
                ++v;
                vn -= 2;
            }
            if (vn >= size)
                vn = size - 1;
            memcpy(out, v, vn);
            out[vn] = 0;
            return;
        }
        p += n + (end ? 1 : 0);
    }
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC dbc, SQLHWND window, SQLCHAR* in, SQLSMALLINT inLength, SQLCHAR* out,
                                   SQLSMALLINT outSize, SQLSMALLINT* outLength, SQLUSMALLINT completion)
{
    char text[1024], dsn[128], pwd[128];
    (void)window; (void)completion;
    copyText(text, sizeof text, in, inLength);
    attribute(text, "DSN", dsn, sizeof dsn);
    attribute(text, "PWD", pwd, sizeof pwd);
    if (out && outSize > 0)
        copyText((char*)out, (size_t)outSize, (const SQLCHAR*)"DSN=", SQL_NTS);
    if (outLength)
        *outLength = 4;
    return login((Handle*)dbc, dsn, pwd);
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC dbc)
{
    (void)dbc;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetInfo(SQLHDBC dbc, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length)
{
    const char* text = "";
    Handle* h = (Handle*)dbc;
    switch (type) {
    case SQL_DBMS_NAME: text = h->dbms; break;
    case SQL_DRIVER_ODBC_VER: text = "03.00"; break;
    case SQL_DRIVER_NAME: text = "libabt050stub.so"; break;
    case SQL_DBMS_VER: text = "19.00.0000"; break;
    case SQL_DRIVER_VER: text = "01.00.0000"; break;
    default:
        if (value && size >= 4)
            memset(value, 0, 4);
        if (length)
            *length = 4;
        return SQL_SUCCESS;
    }
    if (value && size > 0)
        copyText((char*)value, (size_t)size, (const SQLCHAR*)text, SQL_NTS);
    if (length)
        *length = (SQLSMALLINT)strlen(text);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                                SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT size, SQLSMALLINT* length)
{
    Handle* h = (Handle*)handle;
    (void)type;
    if (!h || !h->hasDiag || record != 1)
        return SQL_NO_DATA;
    if (state)
        memcpy(state, h->state, 6);
    if (native)
        *native = h->native ? h->native : 1017;
    if (message && size > 0)
        copyText((char*)message, (size_t)size, (const SQLCHAR*)h->message, SQL_NTS);
    if (length)
        *length = (SQLSMALLINT)strlen(h->message);
    return SQL_SUCCESS;
}

/* The driver manager counts a statement's records before it reads them. */
SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length)
{
    Handle* h = (Handle*)handle;
    (void)type; (void)size;
    if (field == SQL_DIAG_NUMBER) {
        if (value)
            *(SQLINTEGER*)value = h && h->hasDiag ? 1 : 0;
        return SQL_SUCCESS;
    }
    if (!h || !h->hasDiag || record != 1)
        return SQL_NO_DATA;
    if (field == SQL_DIAG_NATIVE) {
        if (value)
            *(SQLINTEGER*)value = h->native ? h->native : 1017;
        return SQL_SUCCESS;
    }
    if (field == SQL_DIAG_SQLSTATE || field == SQL_DIAG_MESSAGE_TEXT) {
        const char* text = field == SQL_DIAG_SQLSTATE ? h->state : h->message;
        if (value && size > 0)
            copyText((char*)value, (size_t)size, (const SQLCHAR*)text, SQL_NTS);
        if (length)
            *length = (SQLSMALLINT)strlen(text);
        return SQL_SUCCESS;
    }
    return SQL_NO_DATA;
}

static SQLRETURN take(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    char start[8];
    size_t n = 0;
    Handle* h = (Handle*)stmt;
    const char* p = (const char*)text;
    size_t size = length == SQL_NTS ? strlen(p) : (size_t)length;
    char* flat;
    while (size && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')) {
        ++p;
        --size;
    }
    logSql(p, size);
    for (; n < sizeof start - 1 && n < size; ++n)
        start[n] = (char)tolower((unsigned char)p[n]);
    start[n] = 0;
    forget(h);
    h->columns = 0;
    h->hasDiag = 0;
    flat = malloc(size + 1);
    if (!flat)
        return SQL_ERROR;
    for (size_t i = 0; i < size; ++i)
        flat[i] = p[i] == '\n' || p[i] == '\r' ? ' ' : p[i];
    flat[size] = 0;
    if (!answer(h, flat))
        h->columns = strncmp(start, "select", 6) == 0 || strncmp(start, "with", 4) == 0;
    free(flat);
    return SQL_SUCCESS;
}

/* Runs what take() found: the answer's error, or its rows from the first. */
static SQLRETURN run(Handle* h)
{
    h->row = -1;
    if (!h->failing)
        return SQL_SUCCESS;
    memcpy(h->state, h->failState, sizeof h->state);
    snprintf(h->message, sizeof h->message, "%s", h->failMessage);
    h->native = h->failNative;
    h->hasDiag = 1;
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length) { return take(stmt, text, length); }

SQLRETURN SQL_API SQLExecute(SQLHSTMT stmt) { return run((Handle*)stmt); }

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    SQLRETURN rc = take(stmt, text, length);
    return rc == SQL_SUCCESS ? run((Handle*)stmt) : rc;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* count)
{
    *count = (SQLSMALLINT)((Handle*)stmt)->columns;
    return SQL_SUCCESS;
}

static unsigned long decode(const unsigned char** p);

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT size,
                                 SQLSMALLINT* length, SQLSMALLINT* type, SQLULEN* columnSize, SQLSMALLINT* digits,
                                 SQLSMALLINT* nullable)
{
    Handle* h = (Handle*)stmt;
    const int answered = h->answered && column >= 1 && column <= h->columns;
    const char* text = answered ? h->names[column - 1] : "COLUNA";
    const int kind = answered ? h->types[column - 1] : Text;
    if (name && size > 0) {
        /* The driver manager widens a name byte by byte: an answer's
         * names ("Código", UTF-8 in the file) go as Latin-1. */
        SQLSMALLINT n = 0;
        for (const unsigned char* p = (const unsigned char*)text; *p && n < size - 1;) {
            unsigned long c = decode(&p);
            name[n++] = (SQLCHAR)(c < 256 ? c : '?');
        }
        name[n] = 0;
        if (length)
            *length = n;
    } else if (length) {
        *length = (SQLSMALLINT)strlen(text);
    }
    if (type)
        *type = kind == Number ? SQL_DECIMAL : kind == Stamp ? SQL_TYPE_TIMESTAMP : SQL_VARCHAR;
    if (columnSize)
        *columnSize = kind == Number ? 38 : kind == Stamp ? 19 : 4000;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NULLABLE;
    return SQL_SUCCESS;
}

/* UTF-16 of a UTF-8 text, cut to `room` units. */
static SQLLEN widen(const char* text, SQLWCHAR* out, SQLLEN room)
{
    SQLLEN n = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p && n < room;) {
        unsigned long c = decode(&p);
        if (c >= 0x10000 && n + 1 < room) {
            c -= 0x10000;
            out[n++] = (SQLWCHAR)(0xD800 + (c >> 10));
            out[n++] = (SQLWCHAR)(0xDC00 + (c & 0x3FF));
        } else if (c < 0x10000) {
            out[n++] = (SQLWCHAR)c;
        }
    }
    if (room >= 0)
        out[n] = 0;
    return n;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT stmt)
{
    Handle* h = (Handle*)stmt;
    if (h->row + 1 >= h->rows)
        return SQL_NO_DATA;
    ++h->row;
    return SQL_SUCCESS;
}

/* The next UTF-8 character of *p as a code point (a byte it cannot read as itself). */
static unsigned long decode(const unsigned char** p)
{
    const unsigned char* s = *p;
    unsigned long c = *s++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more)
        c &= 0x3F >> more;
    for (; more && (*s & 0xC0) == 0x80; --more)
        c = (c << 6) | (*s++ & 0x3F);
    *p = s;
    return c;
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER value,
                             SQLLEN size, SQLLEN* indicator)
{
    Handle* h = (Handle*)stmt;
    const char* cell;
    if (h->row < 0 || h->row >= h->rows || column < 1 || column > h->columns) {
        strcpy(h->state, "07009");
        snprintf(h->message, sizeof h->message, "[Stub] no column %u in this row", (unsigned)column);
        h->hasDiag = 1;
        return SQL_ERROR;
    }
    cell = h->cells[h->row][column - 1];
    if (!cell) {
        if (indicator)
            *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    switch (cType) {
    case SQL_C_DOUBLE:
        *(double*)value = strtod(cell, NULL);
        if (indicator)
            *indicator = sizeof(double);
        return SQL_SUCCESS;
    case SQL_C_SBIGINT:
        *(SQLBIGINT*)value = strtoll(cell, NULL, 10);
        if (indicator)
            *indicator = sizeof(SQLBIGINT);
        return SQL_SUCCESS;
    case SQL_C_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT* t = (SQL_TIMESTAMP_STRUCT*)value;
        int y = 0, mo = 0, d = 0, hh = 0, mi = 0, ss = 0;
        sscanf(cell, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &hh, &mi, &ss);
        memset(t, 0, sizeof *t);
        t->year = (SQLSMALLINT)y;
        t->month = (SQLUSMALLINT)mo;
        t->day = (SQLUSMALLINT)d;
        t->hour = (SQLUSMALLINT)hh;
        t->minute = (SQLUSMALLINT)mi;
        t->second = (SQLUSMALLINT)ss;
        if (indicator)
            *indicator = sizeof *t;
        return SQL_SUCCESS;
    }
    case SQL_C_WCHAR: {
        /* UTF-16 from the file's UTF-8; a value is short enough for one call. */
        SQLLEN n = widen(cell, (SQLWCHAR*)value, size / (SQLLEN)sizeof(SQLWCHAR) - 1);
        if (indicator)
            *indicator = n * (SQLLEN)sizeof(SQLWCHAR);
        return SQL_SUCCESS;
    }
    default:
        if (value && size > 0)
            copyText((char*)value, (size_t)size, (const SQLCHAR*)cell, SQL_NTS);
        if (indicator)
            *indicator = (SQLLEN)strlen(cell) < size ? (SQLLEN)strlen(cell) : size - 1;
        return SQL_SUCCESS;
    }
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT stmt, SQLLEN* count)
{
    (void)stmt;
    *count = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLBindParameter(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT direction, SQLSMALLINT cType,
                                   SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits, SQLPOINTER value,
                                   SQLLEN bufferLength, SQLLEN* indicator)
{
    const char* path = getenv("STUB_ODBC_LOG");
    (void)stmt; (void)direction; (void)value; (void)bufferLength; (void)indicator;
    if (path && *path) {
        FILE* log = fopen(path, "a");
        if (log) {
            fprintf(log, "%u c=%d sql=%d size=%lu digits=%d\n", (unsigned)number, cType, sqlType, (unsigned long)size,
                    digits);
            fclose(log);
        }
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option)
{
    if (option == SQL_CLOSE)
        ((Handle*)stmt)->row = ((Handle*)stmt)->rows;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT stmt)
{
    ((Handle*)stmt)->row = ((Handle*)stmt)->rows;
    return SQL_SUCCESS;
}
