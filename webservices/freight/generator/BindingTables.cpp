// abt050-binding-tables: turns the declarations of the freight platform's
// contracts and interfaces (contracts.def, interfaces.def; their headers say
// how they are written) into static C++ tables (FreightTables.h).
//
//   abt050-binding-tables CONTRACTS INTERFACES OUTPUT.cpp
//
// Everything that can be wrong in a declaration is found here, at build
// time: unknown or ambiguous type names, duplicate members or contracts,
// item types of arrays, internal names that would clash in a binding.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Parses the two declaration files into a Model, resolves the type references and writes the
// tables as one C++ source. Reading only collects text and indexes contracts by name; resolve()
// needs both files read, because a reference may point to a contract declared later. write()
// relies on resolved targets and on the internal names resolve() assigns. While rows are printed,
// a TextPool hands out offsets, so the literal is built only after the last row. Problems found on
// the way are thrown as Failure, which main() turns into a message and exit code 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// resolveRef() looks here first, so a reference spelled like one of these scalars means the scalar
// even if a contract has the same name.
const std::set<std::string> kScalars{"string", "byte", "unsignedByte", "short", "int",     "long",
                                     "boolean", "double", "decimal",     "dateTime", "anyType"};

// The operations of every interface are registered optional and nillable,
// their results under "<operation>Result" in the wrappers' namespace.
constexpr int kNillable = 4;
constexpr int kOperationFlags = 5;

struct Line {
    std::string text;
    // For joined lines this stays the position of the first line, so a message about a
    // continuation points to the start of its declaration.
    std::string where; // file:line, for messages
};

// Removing '\r' as well lets files with CRLF line ends parse the same as files with LF. Text made
// only of blanks gives an empty string.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// std::getline yields no piece after a final separator, so "a int, b int," gives two pieces, while
// "a int,,b int" gives an empty middle one, which the callers reject because it is not two words.
// An empty string gives an empty list.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        out.push_back(trim(cur));
    return out;
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Logical lines: comments and blank lines dropped, indented lines joined to
// the line they continue.
std::vector<Line> readLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw Failure("não foi possível ler " + path);
    std::vector<Line> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string t = trim(raw);
        // This test comes before the one for indentation, so an indented '#' line is dropped as
        // well and does not become part of the declaration above it. It also guarantees that raw
        // has a first character for the next test.
        if (t.empty() || t[0] == '#')
            continue;
        if (raw[0] == ' ' || raw[0] == '\t') {
            if (lines.empty())
                throw Failure(path + ":" + std::to_string(number) + ": continuation without a line");
            lines.back().text += ' ' + t;
        } else {
            lines.push_back({t, path + ":" + std::to_string(number)});
        }
    }
    return lines;
}

enum class Form { Class, Record, Array, Enumeration };

// A default Target is unresolved: contract is -1 and scalar is empty. After resolveRef() exactly
// one side is filled, so users test contract >= 0 to tell a contract from a scalar.
struct Target {
    int contract = -1;  // index into contracts, or
    std::string scalar; // a schema scalar
};

struct Member {
    std::string name;
    std::string typeRef;
    Target type;
};

// One declaration in contracts.def. The XML name, members, values and item reference are filled
// while reading; name, typeClass and the Targets stay empty until resolve(). Members are used by
// pairs, values by enumerations and item by arrays.
struct Contract {
    Form form = Form::Class;
    int ns = 0;
    std::string xmlName;
    std::vector<Member> members;
    std::vector<std::string> values;
    std::string itemRef;
    Target item;
    std::string where;
    std::string name;      // internal
    std::string typeClass; // pairs
    bool isPair() const { return form == Form::Class || form == Form::Record; }
};

struct Namespace {
    std::string alias;
    std::string uri;
};

struct Param {
    std::string name;
    std::string typeRef;
    // Set by a trailing '?' on the type, which is removed from typeRef; resolve() accepts it on
    // scalars only.
    bool nullable = false;
    Target type;
};

struct Operation {
    std::string name;
    std::vector<Param> params;
    std::string resultRef;
    Target result;
    std::string where;
};

struct Interface {
    std::string name;
    std::string unit;
    std::string guid;
    std::vector<Operation> operations;
    // Indexes into the model's contracts, computed by resolve() as those reachable from the
    // operations; empty before that.
    std::vector<int> contracts; // registration order
};

class Model {
public:
    void readContracts(const std::string& path);
    void readInterfaces(const std::string& path);
    void resolve();
    void write(const std::string& path) const;

private:
    Target resolveRef(const std::string& ref, int ns, const std::string& where) const;
    std::string typeName(const Target& t) const;
    std::string itemElement(const Target& t) const;
    std::string nsAttribute(int ns, const std::string& itemName) const;

    std::vector<Namespace> namespaces_;
    std::vector<Contract> contracts_;
    // Maps namespace index and XML name to an index into contracts_. Both maps hold positions, so
    // contracts_ may only grow at its end once they have entries.
    std::map<std::pair<int, std::string>, int> byKey_;
    // A multimap because one XML name may occur in several namespaces; the number of entries for a
    // name decides whether it is unique.
    std::multimap<std::string, int> byXmlName_;
    std::vector<Interface> interfaces_;
};

void Model::readContracts(const std::string& path)
{
    // The namespace in force. A namespace line changes it for the contracts that follow, up to the
    // next such line; -1 rejects contracts that come before the first.
    int ns = -1;
    for (const Line& line : readLines(path)) {
        // Only enumerations and classes have a colon before their list.
        const std::string keyword = words(line.text)[0];
        const bool listed = keyword == "enum" || keyword == "class" || keyword == "record";
        // Other declarations are not searched for a colon, since a namespace URI contains one:
        // cutting "namespace a urn:x" there would leave "urn" as the URI.
        const auto colon = listed ? line.text.find(':') : std::string::npos;
        const std::vector<std::string> head = words(line.text.substr(0, colon));
        if (keyword == "namespace") {
            if (head.size() != 3)
                throw Failure(line.where + ": namespace ALIAS URI");
            // Both parts must be unique: the alias selects a namespace in NAME@ALIAS and becomes a
            // suffix of internal names.
            for (const Namespace& n : namespaces_)
                if (n.alias == head[1] || n.uri == head[2])
                    throw Failure(line.where + ": namespace declared twice");
            namespaces_.push_back({head[1], head[2]});
            ns = int(namespaces_.size()) - 1;
            continue;
        }
        if (ns < 0)
            throw Failure(line.where + ": contract before any namespace");
        Contract c;
        c.ns = ns;
        c.where = line.where;
        if (head.size() < 2)
            throw Failure(line.where + ": contract without a name");
        c.xmlName = head[1];
        const std::string rest = colon == std::string::npos ? std::string() : line.text.substr(colon + 1);
        if (keyword == "enum") {
            c.form = Form::Enumeration;
            c.values = words(rest);
            if (c.values.empty())
                throw Failure(line.where + ": enumeration without values");
        } else if (keyword == "array") {
            if (head.size() != 3)
                throw Failure(line.where + ": array NAME ITEM");
            c.form = Form::Array;
            c.itemRef = head[2];
        } else if (keyword == "class" || keyword == "record") {
            c.form = keyword == "class" ? Form::Class : Form::Record;
            for (const std::string& m : split(rest, ',')) {
                const std::vector<std::string> w = words(m);
                if (w.size() != 2)
                    throw Failure(line.where + ": o membro \"" + m + "\" não está na forma NOME TIPO");
                for (const Member& other : c.members)
                    if (other.name == w[0])
                        throw Failure(line.where + ": member " + w[0] + " repeated");
                c.members.push_back({w[0], w[1], {}});
            }
        } else if (keyword == "result") {
            if (head.size() != 3)
                throw Failure(line.where + ": result NAME TYPE");
            // The wrapper's five members are fixed and only the type of Objeto comes from the
            // declaration. The form keeps its default, Class, so the contract is a pair and can
            // serve as the result of an operation.
            c.members = {{"CodigoMensagem", "int", {}}, {"DataRetorno", "string", {}}, {"Mensagem", "string", {}},
                         {"Objeto", head[2], {}},        {"Status", "boolean", {}}};
        } else if (keyword == "page") {
            if (head.size() != 3)
                throw Failure(line.where + ": page NAME ARRAY");
            c.members = {{"Itens", head[2], {}}, {"NumeroTotalDeRegistro", "int", {}}};
        } else {
            throw Failure(line.where + ": declaração desconhecida \"" + keyword + "\"");
        }
        const auto key = std::make_pair(ns, c.xmlName);
        // Only a repetition within the same namespace is an error. The same name in another
        // namespace is allowed and gets a suffix in resolve().
        if (byKey_.count(key))
            throw Failure(line.where + ": " + c.xmlName + " declared twice in its namespace");
        // The size before push_back is the index the contract is about to get, so both maps must
        // be filled before the contract is moved into the vector.
        byKey_[key] = int(contracts_.size());
        byXmlName_.insert({c.xmlName, int(contracts_.size())});
        contracts_.push_back(std::move(c));
    }
}

void Model::readInterfaces(const std::string& path)
{
    for (const Line& line : readLines(path)) {
        // The space belongs to the test: an operation whose name merely starts with "interface" is
        // still read as an operation.
        if (line.text.rfind("interface ", 0) == 0) {
            const std::vector<std::string> w = words(line.text);
            if (w.size() != 4)
                throw Failure(line.where + ": interface NAME UNIT GUID");
            interfaces_.push_back({w[1], w[2], w[3], {}, {}});
            continue;
        }
        if (interfaces_.empty())
            throw Failure(line.where + ": operation before any interface");
        // The parameters lie between the first '(' and the last ')', and what follows is the
        // result type. A missing result passes here as an empty reference and is rejected by
        // resolve() as an unknown type.
        const auto open = line.text.find('(');
        const auto close = line.text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            throw Failure(line.where + ": OPERATION(PARAM TYPE, ...) RESULT");
        Operation op;
        op.name = trim(line.text.substr(0, open));
        op.resultRef = trim(line.text.substr(close + 1));
        op.where = line.where;
        const std::string params = trim(line.text.substr(open + 1, close - open - 1));
        if (!params.empty()) {
            for (const std::string& p : split(params, ',')) {
                const std::vector<std::string> w = words(p);
                if (w.size() != 2)
                    throw Failure(line.where + ": o parâmetro \"" + p + "\" não está na forma NOME TIPO");
                Param param{w[0], w[1], false, {}};
                // "int?" becomes type "int" with nullable set. The mark has to go before
                // resolve(), where "int?" would match no scalar.
                if (!param.typeRef.empty() && param.typeRef.back() == '?') {
                    param.nullable = true;
                    param.typeRef.pop_back();
                }
                op.params.push_back(param);
            }
        }
        // Names must differ within one interface even if the parameters differ, because the result
        // element is derived from the operation's name alone. Other interfaces may reuse the name.
        for (const Operation& other : interfaces_.back().operations)
            if (other.name == op.name)
                throw Failure(line.where + ": operation " + op.name + " repeated");
        interfaces_.back().operations.push_back(std::move(op));
    }
}

// Tries, in order, a scalar, an explicit NAME@ALIAS, the contract of that name in namespace ns,
// and last a name that is unique over all namespaces. Interfaces belong to no namespace and pass
// -1, which skips the third step: a name declared in two namespaces then needs its alias, while a
// contract next to one of them may use the bare name.
Target Model::resolveRef(const std::string& ref, int ns, const std::string& where) const
{
    if (kScalars.count(ref))
        return {-1, ref};
    const auto at = ref.find('@');
    if (at != std::string::npos) {
        const std::string name = ref.substr(0, at);
        const std::string alias = ref.substr(at + 1);
        for (size_t i = 0; i < namespaces_.size(); ++i) {
            if (namespaces_[i].alias != alias)
                continue;
            const auto it = byKey_.find({int(i), name});
            if (it == byKey_.end())
                throw Failure(where + ": no " + name + " in namespace " + alias);
            return {it->second, {}};
        }
        throw Failure(where + ": espaço de nomes desconhecido " + alias);
    }
    if (ns >= 0) {
        const auto it = byKey_.find({ns, ref});
        if (it != byKey_.end())
            return {it->second, {}};
    }
    // Reached only when the own namespace has no such name. One match is taken wherever it is
    // declared; with several, picking one would make the binding depend on declaration order, so
    // the build stops.
    const auto range = byXmlName_.equal_range(ref);
    const auto n = std::distance(range.first, range.second);
    if (n == 0)
        throw Failure(where + ": tipo desconhecido " + ref);
    if (n > 1)
        throw Failure(where + ": " + ref + " exists in several namespaces; write NAME@ALIAS");
    return {range.first->second, {}};
}

void Model::resolve()
{
    // Internal names: the XML name where it is unique, else suffixed with the
    // namespace's alias; the type class of a pair adds "2".
    std::set<std::string> taken;
    for (Contract& c : contracts_) {
        // With Foo declared in namespaces a and b, the names are Foo_a and Foo_b, and for pairs
        // the type classes are Foo_a2 and Foo_b2. A Foo declared once stays Foo, with Foo2.
        c.name = byXmlName_.count(c.xmlName) == 1 ? c.xmlName : c.xmlName + "_" + namespaces_[size_t(c.ns)].alias;
        if (c.isPair())
            c.typeClass = c.name + "2";
        // The two derived names can meet a declared one: a class Foo yields Foo2, which clashes
        // with a contract that is itself called Foo2. Arrays and enumerations have no type class,
        // and that empty name is skipped.
        for (const std::string& n : {c.name, c.typeClass}) {
            if (!n.empty() && !taken.insert(n).second)
                throw Failure(c.where + ": internal name " + n + " clashes with another contract");
        }
    }
    for (Contract& c : contracts_) {
        for (Member& m : c.members) {
            m.type = resolveRef(m.typeRef, c.ns, c.where + " " + c.xmlName + "." + m.name);
            if (m.type.contract >= 0 && contracts_[size_t(m.type.contract)].form == Form::Array) {
                const Contract& a = contracts_[size_t(m.type.contract)];
                // Compares the written reference, not the resolved item, because the array may
                // stand later in the file and have no item yet. The result is the same, since
                // "unsignedByte" always resolves to the scalar.
                if (a.itemRef == "unsignedByte")
                    throw Failure(c.where + ": " + c.xmlName + "." + m.name + ": um fluxo de bytes não pode ser membro");
            }
        }
        if (c.form == Form::Array) {
            c.item = resolveRef(c.itemRef, c.ns, c.where + " " + c.xmlName);
            if (c.item.contract >= 0 && contracts_[size_t(c.item.contract)].form == Form::Array)
                throw Failure(c.where + ": array of arrays " + c.xmlName);
        }
    }
    for (Interface& i : interfaces_) {
        // Collects what the interface needs: parameter and result types are the starting points,
        // and member and item types are followed from there. This must run after the loop above,
        // which resolves the links it follows.
        std::set<int> used;
        std::vector<int> pending;
        for (Operation& op : i.operations) {
            for (Param& p : op.params) {
                p.type = resolveRef(p.typeRef, -1, op.where + " " + op.name + "." + p.name);
                if (p.nullable && p.type.contract >= 0)
                    throw Failure(op.where + ": only a scalar can be marked nullable");
                if (p.type.contract >= 0)
                    pending.push_back(p.type.contract);
            }
            op.result = resolveRef(op.resultRef, -1, op.where + " " + op.name);
            // The operation row names a type class for the result, and only pairs have one.
            if (op.result.contract < 0 || !contracts_[size_t(op.result.contract)].isPair())
                throw Failure(op.where + ": o resultado de " + op.name + " deve ser uma classe envoltória");
            pending.push_back(op.result.contract);
        }
        while (!pending.empty()) {
            const int k = pending.back();
            pending.pop_back();
            // A contract already seen is not expanded again. This ends the walk for types that
            // refer to themselves or to each other, and keeps a contract used by several
            // operations to one entry.
            if (!used.insert(k).second)
                continue;
            const Contract& c = contracts_[size_t(k)];
            for (const Member& m : c.members)
                if (m.type.contract >= 0)
                    pending.push_back(m.type.contract);
            if (c.item.contract >= 0)
                pending.push_back(c.item.contract);
        }
        // The set yields ascending indexes, whatever order the walk found them in: reaching 7, 2
        // and 5 gives 2, 5, 7.
        i.contracts.assign(used.begin(), used.end()); // file order
    }
}

// References to a pair go through its type class, so a class Foo is written as Foo2; arrays and
// enumerations go by their own name.
std::string Model::typeName(const Target& t) const
{
    if (t.contract < 0)
        return t.scalar;
    const Contract& c = contracts_[size_t(t.contract)];
    return c.isPair() ? c.typeClass : c.name;
}

// Items are written under elements named after the item type.
std::string Model::itemElement(const Target& array) const
{
    // The target must be an array that resolve() has handled; write() checks the form before
    // calling. The item is named by its XML name, not by the internal name with its suffix,
    // because it appears on the wire.
    const Target& item = contracts_[size_t(array.contract)].item;
    return item.contract < 0 ? item.scalar : contracts_[size_t(item.contract)].xmlName;
}

// Builds for example [Namespace="urn:x", ArrayItemName="Foo"]; an empty itemName leaves out the
// second part. The quotes are plain here and are escaped when the pool writes its literal.
std::string Model::nsAttribute(int ns, const std::string& itemName) const
{
    std::string a = "[Namespace=\"" + namespaces_[size_t(ns)].uri + "\"";
    if (!itemName.empty())
        a += ", ArrayItemName=\"" + itemName + "\"";
    return a + "]";
}

// The texts of the tables, each kept once, as UTF-16 slices of one literal.
class TextPool {
public:
    // "{offset, size}" of the text, in UTF-16 code units.
    std::string slice(const std::string& text)
    {
        if (text.empty())
            return "{0, 0}";
        auto it = slices_.find(text);
        if (it == slices_.end()) {
            // Offsets count units of the compiled literal, not bytes of the source. If the first
            // text has 19 units it gets {0, 19}, and "utf-8" after it gets {19, 5}; asking for
            // either again returns the same slice.
            const size_t units = utf16Units(text);
            it = slices_.emplace(text, std::make_pair(size_, units)).first;
            size_ += units;
            order_.push_back(text);
            // The limits are those of Text: a 16-bit size and a 32-bit offset.
            if (units > 65535 || size_ > 0xffffffffu)
                throw Failure("text too long for the tables: " + text.substr(0, 40));
        }
        return "{" + std::to_string(it->second.first) + ", " + std::to_string(it->second.second) + "}";
    }

    // The literal, a few texts a line.
    std::string literal() const
    {
        // Texts must come out in the order slice() met them, since each offset is the sum of the
        // sizes before it. The compiler joins the adjacent pieces into one array, so line breaks
        // between them do not shift offsets.
        std::string out = "constexpr char16_t kText[] =\n";
        std::string line;
        for (const std::string& t : order_) {
            line += escape(t);
            if (line.size() > 90) {
                out += "    u\"" + line + "\"\n";
                line.clear();
            }
        }
        out += "    u\"" + line + "\";\n";
        return out;
    }

private:
    // The source is UTF-8: code points above U+FFFF take two units.
    static size_t utf16Units(const std::string& s)
    {
        size_t units = 0;
        for (unsigned char c : s) {
            // Bytes of the form 10xxxxxx continue a character and are not counted; a lead byte
            // from 0xF0 starts a four-byte character, which needs a surrogate pair. "ção" has 5
            // bytes and 3 units.
            if ((c & 0xC0) != 0x80)
                units += c >= 0xF0 ? 2 : 1;
        }
        return units;
    }

    // The added backslashes disappear when the literal is compiled, so utf16Units() counts the
    // text without them.
    static std::string escape(const std::string& s)
    {
        std::string out;
        for (char ch : s) {
            if (ch == '"' || ch == '\\')
                out += '\\';
            out += ch;
        }
        return out;
    }

    std::map<std::string, std::pair<size_t, size_t>> slices_;
    std::vector<std::string> order_;
    size_t size_ = 0;
};

// The output refers to the header's Form by these spellings, so a form added here needs an
// enumerator of the same name there.
const char* formName(Form f)
{
    switch (f) {
    case Form::Class: return "Form::Class";
    case Form::Record: return "Form::Record";
    case Form::Array: return "Form::Array";
    case Form::Enumeration: return "Form::Enumeration";
    }
    return "";
}

void Model::write(const std::string& path) const
{
    TextPool pool;
    auto literal = [&pool](const std::string& text) { return pool.slice(text); };
    std::ostringstream o;
    o << "constexpr Text kServiceNamespace = " << literal("http://tempuri.org/") << ";\n"
      << "constexpr Text kWsdlEncoding = " << literal("utf-8") << ";\n"
      << "constexpr quint8 kOperationFlags = " << kOperationFlags << ";\n\nconstexpr Text kNamespaces[] = {\n";
    for (const Namespace& n : namespaces_)
        o << "    " << literal(n.uri) << ",\n";
    o << "};\n\nconstexpr ContractRow kContracts[] = {\n";
    // Members and values are collected aside while the contract rows go to the main stream, as
    // each table must be printed whole. Their counters give each row its range: after pairs with 3
    // and 2 members, the next pair starts at 5.
    std::ostringstream members;
    std::ostringstream values;
    size_t memberCount = 0;
    size_t valueCount = 0;
    for (const Contract& c : contracts_) {
        // Arrays keep 0 for both and are described by their item column instead.
        size_t first = 0;
        size_t count = 0;
        if (c.form == Form::Enumeration) {
            first = valueCount;
            count = c.values.size();
            for (const std::string& v : c.values)
                values << "    " << literal(v) << ",\n";
            valueCount += count;
        } else if (c.isPair()) {
            first = memberCount;
            count = c.members.size();
            for (const Member& m : c.members) {
                const bool isArray = m.type.contract >= 0 && contracts_[size_t(m.type.contract)].form == Form::Array;
                members << "    {" << literal(m.name) << ", " << literal(typeName(m.type)) << ", "
                        << literal(isArray ? itemElement(m.type) : std::string()) << "},\n";
            }
            memberCount += count;
        }
        o << "    {" << formName(c.form) << ", " << c.ns << ", " << literal(c.xmlName) << ", " << literal(c.name)
          << ", " << literal(c.typeClass) << ", " << first << ", " << count << ", "
          << literal(c.form == Form::Array ? typeName(c.item) : std::string()) << "},\n";
    }
    // The number of contracts counts too, because kUnitContracts stores contract indexes in 16
    // bits.
    if (memberCount > 65535 || valueCount > 65535 || contracts_.size() > 65535)
        throw Failure("tables too large for their 16-bit indexes");
    o << "};\n\nconstexpr MemberRow kMembers[] = {\n" << members.str() << "};\n\n";
    o << "constexpr Text kValues[] = {\n" << values.str() << "};\n\n";

    std::ostringstream unitContracts;
    std::ostringstream params;
    std::ostringstream operations;
    std::ostringstream interfaces;
    // Running positions in the three tables shared by the interfaces. Each is stored as a start
    // before it is advanced by the number of rows added, so rows and counters must follow the same
    // order.
    size_t contractPos = 0;
    size_t paramPos = 0;
    size_t opPos = 0;
    for (const Interface& i : interfaces_) {
        interfaces << "    {" << literal(i.unit) << ", " << literal(i.name) << ", " << literal(i.guid) << ", "
                   << literal("http://tempuri.org/" + i.name + "/%operationName%") << ", " << opPos << ", "
                   << i.operations.size() << ", " << contractPos << ", " << i.contracts.size() << "},\n";
        for (int k : i.contracts)
            unitContracts << "    " << k << ",\n";
        contractPos += i.contracts.size();
        for (const Operation& op : i.operations) {
            for (const Param& p : op.params) {
                // Decides how a parameter is registered. A plain "int" is not registered; "int?"
                // and "string" are, as nillable and without attribute. A class or array is
                // nillable and carries its namespace, an array also its item name. Enumerations
                // and arrays of unsignedByte carry the namespace but no flags.
                bool registered = false;
                int flags = 0;
                std::string attribute;
                if (p.type.contract >= 0) {
                    const Contract& c = contracts_[size_t(p.type.contract)];
                    registered = true;
                    const bool byteStream = c.form == Form::Array && c.item.scalar == "unsignedByte";
                    if (c.form == Form::Enumeration || byteStream) {
                        attribute = nsAttribute(c.ns, {});
                    } else {
                        flags = kNillable;
                        attribute = nsAttribute(c.ns, c.form == Form::Array ? itemElement(p.type) : std::string());
                    }
                } else if (p.type.scalar == "string" || p.nullable) {
                    registered = true;
                    flags = kNillable;
                }
                params << "    {" << literal(p.name) << ", " << literal(typeName(p.type)) << ", "
                       << (registered ? "true" : "false") << ", " << flags << ", " << literal(attribute) << "},\n";
            }
            const Contract& result = contracts_[size_t(op.result.contract)];
            const std::string resultName = op.name + "Result";
            operations << "    {" << literal(op.name) << ", " << paramPos << ", " << op.params.size() << ", "
                       << literal(typeName(op.result)) << ", " << literal("[ReturnName=\"" + resultName + "\"]")
                       << ", " << literal(resultName) << ", " << literal(nsAttribute(result.ns, {})) << "},\n";
            paramPos += op.params.size();
        }
        opPos += i.operations.size();
    }
    o << "constexpr quint16 kUnitContracts[] = {\n" << unitContracts.str() << "};\n\n";
    o << "constexpr ParamRow kParams[] = {\n" << params.str() << "};\n\n";
    o << "constexpr OperationRow kOperations[] = {\n" << operations.str() << "};\n\n";
    o << "constexpr InterfaceRow kInterfaces[] = {\n" << interfaces.str() << "};\n\n";
    o << "constexpr int kInterfaceCount = " << interfaces_.size() << ";\n\n} // namespace webservices::freight\n";

    // Leave an unchanged file alone, so that nothing recompiles for nothing.
    const std::string text = "// Generated by abt050-binding-tables from contracts.def and interfaces.def.\n"
                             "#include \"webservices/freight/FreightTables.h\"\n\n"
                             "namespace webservices::freight {\n\n"
                             + pool.literal() + "\n" + o.str();
    {
        std::ifstream old(path);
        std::stringstream current;
        current << old.rdbuf();
        // A missing file leaves the stream in a failed state, so the tables are then written even
        // though there is nothing to compare.
        if (old && current.str() == text)
            return;
    }
    // Writing beside the target and renaming afterwards means a failed write does not leave a
    // half-written source under the final name. The inner block closes the stream before the
    // rename.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp);
        out << text;
        if (!out)
            throw Failure("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw Failure("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: abt050-binding-tables CONTRACTS INTERFACES OUTPUT.cpp\n";
        return 2;
    }
    try {
        Model model;
        model.readContracts(argv[1]);
        model.readInterfaces(argv[2]);
        // Must follow both reads and precede write(): unresolved types have an empty scalar and
        // would be written as empty texts.
        model.resolve();
        model.write(argv[3]);
    } catch (const Failure& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
