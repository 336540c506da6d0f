// One source, built twice: with SQLITE_CORE into the rendition's library,
// without it as a loadable extension that reaches SQLite through the
// routines its loader hands over.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "OracleRules.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// A byte that is not valid UTF-8 stands for itself, outside Unicode, so that
// a damaged text still matches only itself.
constexpr UChar32 InvalidByteBase = 0x110000;

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Oracle's UPPER and LOWER: one code point to one code point (simple case
// mapping), so "ß" stays "ß" and a text never changes its length in letters.
template <UChar32 (*Map)(UChar32)>
void mapCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Numbers and blobs as their text, as SQLite's own upper() takes them.
    const auto* s = reinterpret_cast<const uint8_t*>(sqlite3_value_text(argv[0]));
    const int32_t n = sqlite3_value_bytes(argv[0]);
    if (!s && n > 0)
        return sqlite3_result_error_nomem(ctx);
    try {
        std::string out;
        out.reserve(size_t(n));
        for (int32_t i = 0; i < n;) {
            const int32_t start = i;
            UChar32 c;
            U8_NEXT(s, i, n, c);
            if (c < 0) {
                out.append(reinterpret_cast<const char*>(s) + start, size_t(i - start));
                continue;
            }
            uint8_t buf[U8_MAX_LENGTH];
            int32_t k = 0;
            U8_APPEND_UNSAFE(buf, k, Map(c));
            out.append(reinterpret_cast<const char*>(buf), size_t(k));
        }
        sqlite3_result_text64(ctx, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

std::vector<UChar32> codePoints(sqlite3_value* v)
{
    const auto* s = reinterpret_cast<const uint8_t*>(sqlite3_value_text(v));
    const int32_t n = sqlite3_value_bytes(v);
    std::vector<UChar32> out;
    if (!s && n > 0)
        throw std::bad_alloc();
    out.reserve(size_t(n));
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        out.push_back(c < 0 ? InvalidByteBase + s[start] : c);
        // A bad sequence is taken byte by byte.
        if (c < 0)
            i = start + 1;
    }
    return out;
}

struct Token {
    enum Kind { Char, One, Any } kind;
    UChar32 c;
};

// Oracle's longest text in SQL, in bytes: a longer pattern cannot reach its LIKE.
constexpr int MaxPatternBytes = 4000;

// Steps of a match between two looks at the connection's interrupt: a
// millisecond or two of matching.
constexpr unsigned InterruptEvery = 1u << 20;

// Whether sqlite3_interrupt() was called on the connection of a running
// statement. SQLite before 3.41 has no call that says so; its parser does
// look while skipping blanks, and the interrupt stands while a statement of
// the connection runs, so preparing a blank answers SQLITE_INTERRUPT then.
class Interruption {
public:
    explicit Interruption(sqlite3_context* ctx) : db_(sqlite3_context_db_handle(ctx)) {}
    bool requested() const
    {
#if SQLITE_VERSION_NUMBER >= 3041000
        return sqlite3_is_interrupted(db_);
#else
        sqlite3_stmt* none = nullptr;
        const int rc = sqlite3_prepare_v2(db_, " ", -1, &none, nullptr);
        sqlite3_finalize(none);
        return rc == SQLITE_INTERRUPT;
#endif
    }

private:
    sqlite3* db_;
};

// Oracle's LIKE: case and accents count, '%' is any run of characters, '_'
// exactly one character. With ESCAPE, the escape character must be one
// character and may only stand before '%', '_' or itself. A pattern over
// Oracle's 4,000 bytes is refused as Oracle refuses so long a literal
// (ORA-01704), and a long match gives way to sqlite3_interrupt().
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    // Measured in the pattern's UTF-8, as Oracle measures a text in bytes.
    (void)sqlite3_value_text(argv[0]);
    if (sqlite3_value_bytes(argv[0]) > MaxPatternBytes)
        return sqlite3_result_error(ctx, "literal de texto longo demais: o padrão do LIKE passa de 4000 bytes", -1);
    try {
        const std::vector<UChar32> pattern = codePoints(argv[0]);
        const std::vector<UChar32> text = codePoints(argv[1]);
        bool escaping = false;
        UChar32 escape = 0;
        if (argc == 3) {
            const std::vector<UChar32> e = codePoints(argv[2]);
            if (e.size() != 1)
                return sqlite3_result_error(ctx, "o caractere de ESCAPE deve ser um texto de um caractere", -1);
            escaping = true;
            escape = e[0];
        }
        std::vector<Token> tokens;
        tokens.reserve(pattern.size());
        for (size_t i = 0; i < pattern.size(); ++i) {
            const UChar32 c = pattern[i];
            if (escaping && c == escape) {
                if (i + 1 == pattern.size()
                    || (pattern[i + 1] != '%' && pattern[i + 1] != '_' && pattern[i + 1] != escape))
                    return sqlite3_result_error(ctx, "caractere ausente ou inválido após o caractere de ESCAPE", -1);
                tokens.push_back({Token::Char, pattern[++i]});
            } else if (c == '%') {
                // A run of '%' matches as one.
                if (tokens.empty() || tokens.back().kind != Token::Any)
                    tokens.push_back({Token::Any, 0});
            } else {
                tokens.push_back({c == '_' ? Token::One : Token::Char, c});
            }
        }
        // Greedy match going back to the last '%' on a mismatch: no
        // recursion, at most text x pattern steps.
        const Interruption interruption(ctx);
        unsigned steps = 0;
        size_t t = 0, p = 0, anyAt = size_t(-1), anyFrom = 0;
        while (t < text.size()) {
            if (++steps == InterruptEvery) {
                steps = 0;
                if (interruption.requested())
                    return sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
            }
            if (p < tokens.size() && (tokens[p].kind == Token::One || (tokens[p].kind == Token::Char && tokens[p].c == text[t]))) {
                ++t;
                ++p;
            } else if (p < tokens.size() && tokens[p].kind == Token::Any) {
                anyAt = p++;
                anyFrom = t;
            } else if (anyAt != size_t(-1)) {
                p = anyAt + 1;
                t = ++anyFrom;
            } else {
                return sqlite3_result_int(ctx, 0);
            }
        }
        while (p < tokens.size() && tokens[p].kind == Token::Any)
            ++p;
        sqlite3_result_int(ctx, p == tokens.size());
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// Names as a Brazilian session sorts them: accented letters beside their
// base letter, lower case just before upper case. Texts the collator holds
// equal but whose bytes differ are told apart by their bytes, so that
// DISTINCT, GROUP BY and '=' never merge two different texts.
int comparePtBr(void* collator, int n1, const void* a, int n2, const void* b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(static_cast<UCollator*>(collator), static_cast<const char*>(a), n1,
                                                static_cast<const char*>(b), n2, &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
    return c != 0 ? c : (n1 < n2 ? -1 : n1 > n2 ? 1 : 0);
}

void closeCollator(void* collator) { ucol_close(static_cast<UCollator*>(collator)); }

void marker(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, KALDO_ORACLE_RULES_VERSION); }

int fail(sqlite3* db, char** errorMessage, const char* what)
{
    if (errorMessage)
        *errorMessage = sqlite3_mprintf("kaldo_oracle_rules: %s: %s", what, sqlite3_errmsg(db));
    return SQLITE_ERROR;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
sqlite3_kaldooraclerules_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // An application-defined like() also turns off SQLite's rewrite of LIKE
    // into an index range, which assumes SQLite's own case rules.
    if (sqlite3_create_function(db, "upper", 1, flags, nullptr, mapCase<u_toupper>, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(db, "lower", 1, flags, nullptr, mapCase<u_tolower>, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(db, "like", 2, flags, nullptr, like, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(db, "like", 3, flags, nullptr, like, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(db, "kaldo_oracle_rules", 0, flags, nullptr, marker, nullptr, nullptr) != SQLITE_OK)
        return fail(db, errorMessage, "funções");

    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("pt_BR", &status);
    if (U_FAILURE(status)) {
        if (errorMessage)
            *errorMessage = sqlite3_mprintf("kaldo_oracle_rules: ordenação pt_BR do ICU: %s", u_errorName(status));
        return SQLITE_ERROR;
    }
    ucol_setStrength(collator, UCOL_TERTIARY);
    // The connection owns the collator from here.
    if (sqlite3_create_collation_v2(db, "PT_BR", SQLITE_UTF8, collator, comparePtBr, closeCollator) != SQLITE_OK) {
        // Not handed over when the registration fails.
        ucol_close(collator);
        return fail(db, errorMessage, "ordenação PT_BR");
    }
    return SQLITE_OK;
}
