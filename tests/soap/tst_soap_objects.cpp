// Data objects, the serialiser and the reader of the SOAP run time.
#include "TestBinding.h"
#include "XmlChildNames.h"

#include "platform/soap/Errors.h"
#include "platform/soap/Reader.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/Serializer.h"

#include <QtTest>
#include <functional>
#include <sstream>

using namespace soap;

namespace {

// Serialises into a fresh document and returns the bare text. Raw formatting leaves out
// indentation and line breaks, so callers can match a run of sibling elements as one string, and
// dropping the declaration puts the root element at position zero.
QString toXml(const testbinding::Fixture& f, const Remotable& object, Style style = Style::Document)
{
    pugi::xml_document doc;
    Serializer(f.remotables, style).writeDocument(doc, object);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

// Parses the text and has a Reader build an object of the named class from the root element. The
// parsed document dies on return, so the result must not depend on its nodes.
ObjectPtr readBack(const testbinding::Fixture& f, const QString& xml, const char* cls, Style style = Style::Document,
                   const ResponseLimits& limits = {})
{
    pugi::xml_document doc;
    // Broken test XML raises std::runtime_error instead of ResponseError, so the tests that catch
    // ResponseError cannot mistake a typo in their own input for a refusal by the reader.
    if (!doc.load_string(xml.toUtf8().constData()))
        throw std::runtime_error("test XML does not parse");
    return Reader(f.remotables, style, limits).readObject(doc.document_element(), f.type(cls));
}

using Setter = std::function<void(Remotable&)>;

} // namespace

// Lets a test table carry a Setter in a column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setter)

class TestSoapObjects : public QObject {
    Q_OBJECT

private slots:
    void newObjectWritesRequiredMembersOnly()
    {
        testbinding::Fixture f;
        auto pedido = Remotable::create(f.type("Pedido"));
        const QString xml = toXml(f, *pedido);
        // The comparison covers the whole list, so an optional member written without being
        // assigned, or a change of order, fails here.
        QCOMPARE(childNames(xml), QStringList({"Id", "Quando"}));
        // Unset date-times are written, as nil.
        QVERIFY(xml.contains(QLatin1String("<Quando xsi:nil=\"true\"")));
        QVERIFY(!pedido->isSpecified(u"Nome"));
        QVERIFY(pedido->isSpecified(u"Id")); // required members have no flag
    }

    // Assigning the "empty" value of any kind still sets the flag and makes
    // the element appear.
    void assigningSetsTheFlag_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<Setter>("assign");
        QTest::addColumn<QString>("written");
        // Even a null QString counts as a value: the element comes out empty, neither left out nor
        // marked nil.
        QTest::newRow("empty text") << "Nome" << Setter([](Remotable& o) { o.set<QString>(u"Nome", QString()); })
                                    << "<Nome />";
        QTest::newRow("false") << "Ativo" << Setter([](Remotable& o) { o.set(u"Ativo", false); })
                               << "<Ativo>false</Ativo>";
        QTest::newRow("zero double") << "Peso" << Setter([](Remotable& o) { o.set(u"Peso", 0.0); })
                                     << "<Peso>0</Peso>";
        // The type is spelled out because a plain 0 would deduce int, which is a different kind
        // from the member's qint64.
        QTest::newRow("zero long") << "Grande" << Setter([](Remotable& o) { o.set<qint64>(u"Grande", 0); })
                                   << "<Grande>0</Grande>";
        QTest::newRow("first enum value") << "Cor" << Setter([](Remotable& o) { o.set(u"Cor", EnumValue{0}); })
                                          << "<Cor>Azul</Cor>";
        QTest::newRow("empty array") << "Itens" << Setter([](Remotable& o) { (void)o.setObjects(u"Itens", {}); })
                                     << "<Itens />";
        // Assigning no object differs from not assigning at all: the element is written and marked
        // nil.
        QTest::newRow("null object") << "Endereco"
                                     << Setter([](Remotable& o) { (void)o.setObject(u"Endereco", nullptr); })
                                     << "<Endereco xsi:nil=\"true\" />";
    }
    void assigningSetsTheFlag()
    {
        QFETCH(QString, member);
        QFETCH(Setter, assign);
        QFETCH(QString, written);
        testbinding::Fixture f;
        auto pedido = Remotable::create(f.type("Pedido"));
        assign(*pedido);
        QVERIFY(pedido->isSpecified(member));
        pugi::xml_document doc;
        Serializer(f.remotables, Style::Document).writeDocument(doc, *pedido);
        std::ostringstream out;
        // The default format is used here instead of toXml because it puts a space before the
        // closing slash, as the expected "<Nome />" has; raw output would give "<Nome/>".
        doc.save(out, "", pugi::format_default | pugi::format_no_declaration);
        QVERIFY2(QString::fromStdString(out.str()).contains(written), out.str().c_str());
    }

    // Every row is an access that must throw soap::Error on a fresh Pedido: a wrong C++ type, a
    // scalar read of an array, an unknown name or an ordinal out of range.
    void typedAccessRejectsWrongKinds_data()
    {
        QTest::addColumn<Setter>("attempt");
        QTest::newRow("int into text") << Setter([](Remotable& o) { o.set(u"Nome", 1); });
        QTest::newRow("text into int") << Setter([](Remotable& o) { o.set<QString>(u"Id", "1"); });
        // The value 1 would fit, yet the call is refused: the C++ type has to match the member's
        // width exactly, with no widening.
        QTest::newRow("int16 into int32") << Setter([](Remotable& o) { o.set<qint16>(u"Id", 1); });
        QTest::newRow("scalar read of an array") << Setter([](Remotable& o) { (void)o.get<QString>(u"Tags"); });
        QTest::newRow("unknown member") << Setter([](Remotable& o) { o.set<QString>(u"Inexistente", "x"); });
        QTest::newRow("unknown enum name") << Setter([](Remotable& o) { o.setEnum(u"Cor", u"Roxo"); });
        // Ordinals start at zero, where Azul stands, so 3 would need a fourth value.
        QTest::newRow("enum ordinal out of range") << Setter([](Remotable& o) { o.set(u"Cor", EnumValue{3}); });
    }
    void typedAccessRejectsWrongKinds()
    {
        QFETCH(Setter, attempt);
        testbinding::Fixture f;
        auto pedido = Remotable::create(f.type("Pedido"));
        QVERIFY_THROWS_EXCEPTION(soap::Error, attempt(*pedido));
    }

    void nestedObjectMustMatchTheMemberClass()
    {
        testbinding::Fixture f;
        auto pedido = Remotable::create(f.type("Pedido"));
        QVERIFY_THROWS_EXCEPTION(soap::Error, (void)pedido->setObject(u"Endereco", Remotable::create(f.type("Item"))));
        // The element class of a pair is accepted where its type class is due.
        auto resumo = Remotable::create(f.type("Resumo"));
        // Checks the relation on the type information itself, without assigning a Resumo to a
        // member.
        QVERIFY(resumo->typeInfo().derivesFrom(&f.type("Resumo2")));
        QCOMPARE(resumo->typeInfo().members.size(), size_t(2));
    }

    void destructionFreesThePresentArrayEntries()
    {
        testbinding::Fixture f;
        // The counter is static and shared by all objects, so the test compares against a starting
        // value and not against zero.
        const qsizetype before = Remotable::liveObjects();
        {
            auto pedido = Remotable::create(f.type("Pedido"));
            std::vector<ObjectPtr> itens;
            itens.push_back(Remotable::create(f.type("Item")));
            itens.push_back(nullptr);
            itens.push_back(Remotable::create(f.type("Item")));
            itens.push_back(nullptr);
            // Nothing was held before, so the call has no earlier entries to hand back.
            QVERIFY(pedido->setObjects(u"Itens", std::move(itens)).empty());
            // Null entries keep their positions and count towards the length: two items and two
            // nulls give 4.
            QCOMPARE(pedido->count(u"Itens"), 4);
            QCOMPARE(pedido->objectAt(u"Itens", 1), nullptr);
            // The pedido and its two items make three; null entries add nothing to the count.
            QCOMPARE(Remotable::liveObjects(), before + 3);
        }
        QCOMPARE(Remotable::liveObjects(), before);
    }

    void replacingANestedObjectFreesOnlyTheLastHeld()
    {
        testbinding::Fixture f;
        const qsizetype before = Remotable::liveObjects();
        // Declared outside the inner block so that the displaced object outlives the pedido that
        // once held it.
        ObjectPtr replaced;
        {
            auto pedido = Remotable::create(f.type("Pedido"));
            auto first = Remotable::create(f.type("Endereco"));
            first->set<QString>(u"Rua", "Rua A");
            // Taken before the move, since ownership passes to the pedido and the first handle can
            // no longer be used to reach the object.
            Remotable* firstRaw = first.get();
            // setObject hands back the object it displaces; on the first assignment there is none,
            // so the result is null.
            QVERIFY(!pedido->setObject(u"Endereco", std::move(first)));
            replaced = pedido->setObject(u"Endereco", Remotable::create(f.type("Endereco")));
            QCOMPARE(replaced.get(), firstRaw);
            QVERIFY(pedido->object(u"Endereco") != firstRaw);
            // Three are alive: the pedido, the displaced Endereco now owned by this test, and the
            // new one.
            QCOMPARE(Remotable::liveObjects(), before + 3);
        }
        // The holder freed itself and the object it held last, nothing else.
        QCOMPARE(Remotable::liveObjects(), before + 1);
        // Reading a value set before the exchange shows that the displaced object is still intact,
        // not just still counted.
        QCOMPARE(replaced->get<QString>(u"Rua"), QStringLiteral("Rua A"));
    }

    void arraysAndEnumerationsOnTheWire()
    {
        testbinding::Fixture f;
        auto pedido = Remotable::create(f.type("Pedido"));
        std::vector<ObjectPtr> itens;
        itens.push_back(Remotable::create(f.type("Item")));
        itens.back()->set<QString>(u"Codigo", "A1");
        itens.push_back(Remotable::create(f.type("Item")));
        (void)pedido->setObjects(u"Itens", std::move(itens));
        pedido->setArray<QString>(u"Tags", {"x", "y"});
        pedido->setEnum(u"Cor", u"Amarelo");
        const QString xml = toXml(f, *pedido);
        // Items in elements named by the item name; no item name: one
        // element per item, named after the member.
        QVERIFY2(xml.contains(QLatin1String("<Itens><Item><Codigo>A1</Codigo><Qtd>0</Qtd></Item><Item><Qtd>0</Qtd></Item></Itens>")),
                 qPrintable(xml));
        QVERIFY(xml.contains(QLatin1String("<Tags>x</Tags><Tags>y</Tags>")));
        QVERIFY(xml.contains(QLatin1String("<Cor>Amarelo</Cor>")));
        QVERIFY(xml.startsWith(QLatin1String("<Pedido xmlns=\"urn:teste\"")));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("document") << int(Style::Document);
        QTest::newRow("rpc") << int(Style::Rpc);
    }
    void roundTrip()
    {
        QFETCH(int, style);
        testbinding::Fixture f;
        auto pedido = Remotable::create(f.type("Pedido"));
        pedido->set(u"Id", 42);
        // Covers escaping of & and angle brackets, and a character outside ASCII.
        pedido->set<QString>(u"Nome", "Açougue & Cia <ltda>");
        // Has 23 significant digits, more than a double can hold, so a detour through floating
        // point would change the text compared below.
        pedido->set(u"Valor", XSDecimal::fromString(u"12345678901234567890.125"));
        // A leap day, a fraction of a second and a negative offset of 10800 seconds in one value.
        const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 500), Qt::OffsetFromUTC, -3 * 3600);
        pedido->set(u"Quando", XSDateTime(when));
        pedido->setEnum(u"Cor", u"Verde");
        auto endereco = Remotable::create(f.type("Endereco"));
        endereco->set(u"Numero", -7);
        (void)pedido->setObject(u"Endereco", std::move(endereco));
        std::vector<ObjectPtr> itens;
        itens.push_back(Remotable::create(f.type("Item")));
        itens.back()->set(u"Qtd", 3);
        (void)pedido->setObjects(u"Itens", std::move(itens));
        // The empty string in the middle must survive as an item of its own; dropping it would
        // leave two entries.
        pedido->setArray<QString>(u"Tags", {"a", "", "c"});
        pedido->set(u"Ativo", true);
        pedido->set(u"Peso", 0.1);
        // This is -(2^53 + 1), the first magnitude a double cannot represent; passing through one
        // would give -9007199254740992.
        pedido->set<qint64>(u"Grande", Q_INT64_C(-9007199254740993));
        // The lowest qint16, and below it the highest quint8: both ends must be accepted, while
        // the rejection table covers values beyond the range.
        pedido->set<qint16>(u"Curto", -32768);
        pedido->set<quint8>(u"Octeto", 255);
        pedido->set(u"Esquema", XmlFragment{QStringLiteral("<xs:schema xmlns:xs=\"urn:x\"><xs:element name=\"a\"/></xs:schema>")});
        pedido->set(u"Livre", QVariant(17));

        // The text is read back in the style it was written in, so each row tests one style
        // against itself.
        const auto back = readBack(f, toXml(f, *pedido, Style(style)), "Pedido", Style(style));
        QCOMPARE(back->get<qint32>(u"Id"), 42);
        QCOMPARE(back->get<QString>(u"Nome"), QStringLiteral("Açougue & Cia <ltda>"));
        QCOMPARE(back->get<XSDecimal>(u"Valor").toString(), QStringLiteral("12345678901234567890.125"));
        // QDateTime equality compares instants: both sides must mean 02:59:58.5 UTC on 1 March,
        // whatever offset the value read back carries.
        QCOMPARE(back->get<XSDateTime>(u"Quando").value(), when);
        QCOMPARE(back->enumName(u"Cor"), QStringLiteral("Verde"));
        QCOMPARE(back->object(u"Endereco")->get<qint32>(u"Numero"), -7);
        // A member left unset before writing must come back unset, not as an empty string.
        QVERIFY(!back->object(u"Endereco")->isSpecified(u"Rua"));
        QCOMPARE(back->count(u"Itens"), 1);
        QCOMPARE(back->objectAt(u"Itens", 0)->get<qint32>(u"Qtd"), 3);
        QCOMPARE(back->array<QString>(u"Tags"), std::vector<QString>({"a", "", "c"}));
        QCOMPARE(back->get<bool>(u"Ativo"), true);
        // QCOMPARE is approximate for doubles, so a tiny relative difference would pass.
        QCOMPARE(back->get<double>(u"Peso"), 0.1);
        QCOMPARE(back->get<qint64>(u"Grande"), Q_INT64_C(-9007199254740993));
        QCOMPARE(back->get<qint16>(u"Curto"), qint16(-32768));
        QCOMPARE(back->get<quint8>(u"Octeto"), quint8(255));
        // Looks for one attribute instead of the whole text, so the fragment may come back with
        // different spacing or formatting.
        QVERIFY(back->get<XmlFragment>(u"Esquema").xml.contains(QLatin1String("name=\"a\"")));
        // Converted before comparing, which leaves open the integer type the reader picks for an
        // untyped value.
        QCOMPARE(back->get<QVariant>(u"Livre").toLongLong(), 17);
        QVERIFY(back->isSpecified(u"Nome"));
    }

    // A response whose value does not fit its member is refused with a
    // message naming the element; the reader never guesses.
    void readerRejectsValuesOfTheWrongType_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("element");
        // The rows leave out required members such as Quando. The error must still name the
        // element with the bad value, so a complaint about a missing member alone would not do.
        QTest::newRow("text for an int") << "<Id>abc</Id>" << "Id";
        QTest::newRow("int32 overflow") << "<Id>99999999999</Id>" << "Id";
        // The largest qint16 is 32767, so 40000 must be refused and not wrapped to a negative
        // number.
        QTest::newRow("int16 overflow") << "<Curto>40000</Curto>" << "Curto";
        QTest::newRow("byte overflow") << "<Octeto>256</Octeto>" << "Octeto";
        QTest::newRow("negative byte") << "<Octeto>-1</Octeto>" << "Octeto";
        QTest::newRow("boolean") << "<Ativo>talvez</Ativo>" << "Ativo";
        // The XML Schema decimal type has no exponent form, although a parser for doubles would
        // take this text.
        QTest::newRow("decimal with exponent") << "<Valor>1e5</Valor>" << "Valor";
        QTest::newRow("date-time") << "<Quando>ontem</Quando>" << "Quando";
        QTest::newRow("unknown enum name") << "<Cor>Roxo</Cor>" << "Cor";
        QTest::newRow("elements inside a scalar") << "<Nome><b>x</b></Nome>" << "Nome";
        // The message must name the inner element that holds the bad text, not the Endereco around
        // it.
        QTest::newRow("nested value of the wrong type") << "<Endereco><Numero>x</Numero></Endereco>" << "Numero";
        QTest::newRow("array item of the wrong type") << "<Itens><Item><Qtd>1.5</Qtd></Item></Itens>" << "Qtd";
    }
    void readerRejectsValuesOfTheWrongType()
    {
        QFETCH(QString, member);
        QFETCH(QString, element);
        testbinding::Fixture f;
        const QString xml = QStringLiteral("<Pedido xmlns=\"urn:teste\">%1</Pedido>").arg(member);
        try {
            readBack(f, xml, "Pedido");
            QFAIL("accepted");
        } catch (const ResponseError& e) {
            // The quotes are part of the match, so a short name such as Id cannot be found by
            // chance inside another word.
            QVERIFY2(e.message().contains(QLatin1Char('"') + element + QLatin1Char('"')), qPrintable(e.message()));
        }
    }

    // Elements are matched by local name: the prefix and namespace differ from urn:teste, and
    // unprefixed members stand beside prefixed ones, yet Id is still read as 5.
    void readerSkipsUnknownElementsAndKeepsDefaults()
    {
        testbinding::Fixture f;
        const auto back = readBack(
            f, QStringLiteral("<x:Pedido xmlns:x=\"urn:outro\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><x:Extra>1</x:Extra>"
                              "<x:Id>5</x:Id><Nome xsi:nil=\"true\"/><Quando xsi:nil=\"true\"/></x:Pedido>"),
            "Pedido");
        QCOMPARE(back->get<qint32>(u"Id"), 5);
        QVERIFY(back->get<XSDateTime>(u"Quando").isNull());
        // A nil element still counts as present and sets the flag, whereas Itens, absent from the
        // text, stays unset.
        QVERIFY(back->isSpecified(u"Nome"));
        QVERIFY(!back->isSpecified(u"Itens"));
    }

    // Optional members may be absent; a required one (nil is enough) may not,
    // at any level.
    void readerRefusesMissingRequiredMembers_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("missing"); // empty: accepted
        // Satisfies the required Quando in every row, so the outcome depends on the other members.
        const QString nil = QStringLiteral("<Quando xsi:nil=\"true\"/>");
        QTest::newRow("required present, optional absent") << "<Id>1</Id>" + nil << "";
        QTest::newRow("required top-level member") << nil << "Id";
        QTest::newRow("required member of a nested object")
            << "<Id>1</Id>" + nil + "<Endereco><Rua>A</Rua></Endereco>" << "Numero";
        // The first Item is complete and the second is empty, so the check has to be made per item
        // and not once for the array.
        QTest::newRow("required member of an array item")
            << "<Id>1</Id>" + nil + "<Itens><Item><Qtd>1</Qtd></Item><Item/></Itens>" << "Qtd";
        // A nil object has no content, so its own required Numero is not asked for.
        QTest::newRow("nil nested object") << "<Id>1</Id>" + nil + "<Endereco xsi:nil=\"true\"/>" << "";
    }
    void readerRefusesMissingRequiredMembers()
    {
        QFETCH(QString, members);
        QFETCH(QString, missing);
        testbinding::Fixture f;
        const QString xml = QStringLiteral("<Pedido xmlns=\"urn:teste\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">%1</Pedido>")
                                .arg(members);
        try {
            readBack(f, xml, "Pedido");
            // Reached when the reader accepted the text, which is right just for the rows that
            // name no missing member.
            QVERIFY2(missing.isEmpty(), "accepted");
        } catch (const ResponseError& e) {
            QVERIFY2(!missing.isEmpty(), qPrintable(e.message()));
            // Asks for the word as well as the quoted name, so an error about a bad value in the
            // same element would not pass.
            QVERIFY2(e.message().contains(QStringLiteral("obrigatório \"%1\"").arg(missing)), qPrintable(e.message()));
        }
    }

    // A small value pointed at many times must not grow past the size limit
    // once every reference is written out.
    void referencesCannotExpandPastTheSizeLimit()
    {
        testbinding::Fixture f;
        // Twenty references to 65536 characters expand to 1310720: within the 2 MiB limit
        // (2097152) but beyond 512 KiB (524288). The text itself stays near 66000, below both, so
        // the refusal can come only from the expansion.
        const QString big = QString(64 * 1024, QLatin1Char('x'));
        const QString xml = QStringLiteral("<r><Pedido xmlns=\"urn:teste\"><Id>1</Id><Quando/>%1</Pedido><s id=\"big\">%2</s></r>")
                                .arg(QStringLiteral("<Tags href=\"#big\"/>").repeated(20), big);
        pugi::xml_document doc;
        QVERIFY(doc.load_string(xml.toUtf8().constData()));
        // The reader gets the Pedido node while the target of the references is its sibling, so
        // they must be resolved across the whole document. readBack does not fit here, as it
        // passes the root element.
        const pugi::xml_node pedido = doc.document_element().first_child();
        QCOMPARE(Reader(f.remotables, Style::Document, {2 * 1024 * 1024, 64}).readObject(pedido, f.type("Pedido"))->count(u"Tags"), 20);
        try {
            // Same node and same second limit as in the accepted read above; the size limit alone
            // decides the outcome.
            Reader(f.remotables, Style::Document, {512 * 1024, 64}).readObject(pedido, f.type("Pedido"));
            QFAIL("accepted");
        } catch (const ResponseError& e) {
            QVERIFY2(e.message().contains(QLatin1String("limite")), qPrintable(e.message()));
        }
    }
};

// Runs the private slots without a GUI application. Qt Test pairs a slot with the one of the same
// name ending in _data and calls it once per row, so the two must be renamed together.
QTEST_GUILESS_MAIN(TestSoapObjects)
#include "tst_soap_objects.moc"
