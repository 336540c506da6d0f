/* A minimal ODBC driver for the tests: it connects, names the database
 * system its data source says (attribute Dbms) and checks the password
 * (attribute Password). Statements are taken and reach no database: a query
 * (select or with) has one text column and no rows, anything else no
 * result. Each bound parameter's C type, SQL type, size and decimal digits
 * go to the file STUB_ODBC_LOG names, one line a call, and each statement's
 * text to the file STUB_ODBC_SQL_LOG names (a line each), with the connection's
 * transaction calls as lines of their own ("-- autocommit off", "-- commit"). Its refusal repeats
 * the password it was given, as careless drivers do, so that the tests see
 * the module keep it out of its messages. */
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    char dbms[64];
    int columns; /* of the statement's result */
    char state[6];
    char message[512];
    int hasDiag;
    int manualCommit; /* a connection's autocommit is on until turned off */
} Handle;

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
        *native = 1017;
    if (message && size > 0)
        copyText((char*)message, (size_t)size, (const SQLCHAR*)h->message, SQL_NTS);
    if (length)
        *length = (SQLSMALLINT)strlen(h->message);
    return SQL_SUCCESS;
}

static SQLRETURN take(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    char start[8];
    size_t n = 0;
    const char* p = (const char*)text;
    size_t size = length == SQL_NTS ? strlen(p) : (size_t)length;
    while (size && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')) {
        ++p;
        --size;
    }
    logSql(p, size);
    for (; n < sizeof start - 1 && n < size; ++n)
        start[n] = (char)tolower((unsigned char)p[n]);
    start[n] = 0;
    ((Handle*)stmt)->columns = strncmp(start, "select", 6) == 0 || strncmp(start, "with", 4) == 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length) { return take(stmt, text, length); }

SQLRETURN SQL_API SQLExecute(SQLHSTMT stmt)
{
    (void)stmt;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length) { return take(stmt, text, length); }

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* count)
{
    *count = (SQLSMALLINT)((Handle*)stmt)->columns;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT size,
                                 SQLSMALLINT* length, SQLSMALLINT* type, SQLULEN* columnSize, SQLSMALLINT* digits,
                                 SQLSMALLINT* nullable)
{
    (void)stmt; (void)column;
    if (name && size > 0)
        copyText((char*)name, (size_t)size, (const SQLCHAR*)"COLUNA", SQL_NTS);
    if (length)
        *length = 6;
    if (type)
        *type = SQL_VARCHAR;
    if (columnSize)
        *columnSize = 10;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NULLABLE;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT stmt)
{
    (void)stmt;
    return SQL_NO_DATA;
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
    (void)stmt; (void)option;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT stmt)
{
    (void)stmt;
    return SQL_SUCCESS;
}
