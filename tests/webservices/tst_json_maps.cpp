// The column-to-JSON field maps of the bank-slip registration API.
#include "webservices/Registrations.h"
#include "webservices/UDeDadosParaJSON.h"

#include <QtTest>

using namespace webservices;
namespace maps = webservices::UDeDadosParaJSON;

// QTest::addColumn and QFETCH pass values through the Qt meta-type system, so the kind column in
// tituloEntries_data relies on this enum being declared to it. The macro specializes a Qt template
// and has to stay outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(TJSONTipoCampo)

namespace {

// Walks the registry's name and pointer pairs and returns the first match. The result is borrowed:
// releaseAll ends its life, so it must not be kept across that call. Null means an unknown name,
// or a registered name whose map is currently released.
const MapaCampos* mapa(const QString& name)
{
    for (const auto& [n, m] : maps::mapas()) {
        if (n == name)
            return m;
    }
    return nullptr;
}

// Keeps index order, duplicates and empty keys, because counts tallies the empty ones and
// kindOnlyMapsInOrder compares the whole sequence.
QStringList keys(const MapaCampos& m)
{
    QStringList out;
    for (qsizetype i = 0; i < m.size(); ++i)
        out << m.key(i);
    return out;
}

} // namespace

// Pins the contents of the registered field maps: entry counts, order, column and API names, and
// JSON kinds. Slots ending in _data supply rows to the slot of the same name. Most tests only read
// the shared maps that init has made available, while builtOnceFreedAtUnload tears them down and
// rebuilds them, and failureFreeingOneEntryFreesTheOthers works on a local map.
class TestJsonMaps : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init by name before each test function and each data row, so registerAll has
    // to tolerate being repeated while the maps already exist.
    void init() { webservices::registerAll(); }

    void counts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("emptyKeys");
        // 58 entries with 26 empty keys leave 32 entries that are fed by a named column.
        QTest::newRow("Titulo") << "MapaCamposTitulo" << 58 << 26;
        QTest::newRow("TipoImpressao") << "MapaTipoImpressao" << 1 << 0;
        QTest::newRow("Cedente") << "MapaCamposCedente" << 11 << 0;
        QTest::newRow("Conta") << "MapaCamposConta" << 10 << 0;
        QTest::newRow("Convenio") << "MapaCamposConvenio" << 15 << 0;
    }
    void counts()
    {
        QFETCH(QString, name);
        QFETCH(int, entries);
        QFETCH(int, emptyKeys);
        const MapaCampos* m = mapa(name);
        // QVERIFY leaves the function on failure, so a null map is never dereferenced below.
        QVERIFY(m);
        QCOMPARE(m->size(), entries);
        QCOMPARE(int(keys(*m).count(QString())), emptyKeys);
    }

    // Keys need not be unique. The 26 entries with an empty key share one lookup result, the first
    // of them at index 25, so later ones such as index 57 can be reached only by position. A key
    // that is absent yields null.
    void emptyKeyFindsTheFirstOfItsEntries()
    {
        const MapaCampos& titulo = *maps::MapaCamposTitulo();
        QCOMPARE(titulo.indexOf(u""), 25);
        QCOMPARE(titulo.find(u"")->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
        QCOMPARE(titulo.key(57), QString());
        QCOMPARE(titulo.mapping(57)->NomeColunaAPI(), QStringLiteral("TituloTipoCobranca"));
        // Empty key, empty column: no column feeds these fields.
        for (qsizetype i = 0; i < titulo.size(); ++i)
            QCOMPARE(titulo.key(i).isEmpty(), titulo.mapping(i)->NomeColunaDataSet().isEmpty());
        QCOMPARE(titulo.find(u"NAO_EXISTE"), nullptr);
    }

    // The index is the position in the map, so inserting or moving an entry ahead of a listed one
    // breaks its row even if the entry itself is unchanged.
    void tituloEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<TJSONTipoCampo>("kind");
        using enum TJSONTipoCampo;
        QTest::newRow("first") << 0 << "LOCAL_PAGAMENTO" << "TituloLocalPagamento" << tpString;
        QTest::newRow("payer document") << 5 << "CNPJ_CLIENTE" << "SacadoCPFCNPJ" << tpString;
        QTest::newRow("issue date as text") << 18 << "DATA_EMISSAO" << "TituloDataEmissao" << tpString;
        QTest::newRow("due date as text") << 19 << "DATA_VENCIMENTO" << "TituloDataVencimento" << tpString;
        QTest::newRow("the money field") << 22 << "VALOR" << "TituloValor" << tpMoney;
        QTest::newRow("discount date as text") << 26 << "DATA_DESCONTO" << "TituloDataDesconto" << tpString;
        QTest::newRow("discount as text") << 27 << "DESCONTO" << "TituloValorDescontoTaxa" << tpString;
        QTest::newRow("fine as text") << 36 << "MULTA" << "TituloValorMultaTaxa" << tpString;
        QTest::newRow("protest days") << 38 << "DIAS_PROTESTO" << "TituloPrazoProtesto" << tpString;
    }
    void tituloEntries()
    {
        QFETCH(int, index);
        QFETCH(QString, column);
        QFETCH(QString, field);
        QFETCH(TJSONTipoCampo, kind);
        const MapaCampos& titulo = *maps::MapaCamposTitulo();
        // The column name is held twice, as the map key and inside the mapping, and both copies
        // must agree.
        QCOMPARE(titulo.key(index), column);
        QCOMPARE(titulo.mapping(index)->NomeColunaDataSet(), column);
        QCOMPARE(titulo.mapping(index)->NomeColunaAPI(), field);
        QCOMPARE(titulo.mapping(index)->TipoDoCampoJSON(), kind);
    }

    void onlyValorIsMoneyAndSevenColumnsAreNamedAfterTheirField()
    {
        const MapaCampos& titulo = *maps::MapaCamposTitulo();
        QStringList money;
        QStringList sameName;
        for (qsizetype i = 0; i < titulo.size(); ++i) {
            const TDeDadosParaJSON* m = titulo.mapping(i);
            // Every entry other than a money one must be tpString, and the test stops at the first
            // that is not. Both collected lists are compared in map order.
            if (m->TipoDoCampoJSON() == TJSONTipoCampo::tpMoney)
                money << m->NomeColunaDataSet();
            else
                QCOMPARE(m->TipoDoCampoJSON(), TJSONTipoCampo::tpString);
            if (m->NomeColunaDataSet() == m->NomeColunaAPI())
                sameName << m->NomeColunaAPI();
        }
        QCOMPARE(money, QStringList{"VALOR"});
        QCOMPARE(sameName, QStringList({"SacadoEnderecoPais", "SacadoTelefone", "SacadoCelular", "TituloDocEspecie",
                                        "TituloCodigoMulta", "TituloDataMulta", "TituloCodProtesto"}));
    }

    // Kinds are written as enum ordinals, whose meaning kindOrdinals fixes: 0 is tpString, 2 is
    // tpInteger and 3 is tpBoolean. In the Convenio row, position 8 is 2, so the field Conta is an
    // integer.
    void kindOnlyMapsInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<int>>("kinds");
        // The parentheses in QList<int>(11, 0) matter: they build eleven zeros, one per field,
        // whereas braces would build the two-element list 11, 0.
        QTest::newRow("Cedente") << "MapaCamposCedente"
                                 << QStringList{"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ",
                                                "CedenteEnderecoLogradouro", "CedenteEnderecoNumero",
                                                "CedenteEnderecoComplemento", "CedenteEnderecoBairro",
                                                "CedenteEnderecoCEP", "CedenteEnderecoCidadeIBGE", "CedenteTelefone",
                                                "CedenteEmail"}
                                 << QList<int>(11, 0);
        QTest::newRow("Conta") << "MapaCamposConta"
                               << QStringList{"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero",
                                              "ContaNumeroDV", "ContaTipo", "ContaCodigoBeneficiario",
                                              "ContaCodigoEmpresa", "ContaValidacaoAtiva", "ContaImpressaoAtualizada"}
                               << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 3, 3};
        QTest::newRow("Convenio") << "MapaCamposConvenio"
                                  << QStringList{"ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira",
                                                 "ConvenioEspecie", "ConvenioPadraoCNAB",
                                                 "ConvenioReiniciarDiariamente", "ConvenioNumeroRemessa",
                                                 "ConvenioUtilizaVan", "Conta", "ConvenioDensidaDeRemessa",
                                                 "ConvenioApiId", "ConvenioApiKey", "ConvenioApiSecret",
                                                 "ConvenioEstacao", "ConvenioNossoNumeroBanco"}
                                  << QList<int>{0, 0, 0, 0, 0, 3, 0, 3, 2, 2, 0, 0, 0, 0, 3};
        QTest::newRow("TipoImpressao") << "MapaTipoImpressao" << QStringList{"TIPO_IMPRESSAO_PLUGBOLETO"}
                                       << QList<int>{2};
    }
    void kindOnlyMapsInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, kinds);
        const MapaCampos& m = *mapa(name);
        QCOMPARE(keys(m), fields);
        QList<int> actual;
        for (qsizetype i = 0; i < m.size(); ++i)
            actual << int(m.mapping(i)->TipoDoCampoJSON());
        QCOMPARE(actual, kinds);
        // Only the first mapping is inspected for its names. TipoImpressao differs from the other
        // three maps in that its mapping does carry an API name, distinct from its key.
        if (name != QLatin1String("MapaTipoImpressao")) {
            // Keyed by API field; the mapping carries the kind only.
            QVERIFY(m.mapping(0)->NomeColunaDataSet().isEmpty());
            QVERIFY(m.mapping(0)->NomeColunaAPI().isEmpty());
        } else {
            QCOMPARE(m.mapping(0)->NomeColunaAPI(), QStringLiteral("TipoImpressao"));
        }
    }

    // The enum's numeric values run from 0 to 6 in this order. Reordering it would change the
    // meaning of the numbers in kindOnlyMapsInOrder_data.
    void kindOrdinals()
    {
        using enum TJSONTipoCampo;
        const QList<TJSONTipoCampo> order{tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney};
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(int(order[i]), i);
    }

    // Setters accept an empty name and a new kind without checking either against the other
    // fields.
    void entrySettersOnlyStore()
    {
        TDeDadosParaJSON m("A", "B", TJSONTipoCampo::tpDate);
        m.setNomeColunaDataSet("C");
        m.setNomeColunaAPI(QString());
        m.setTipoDoCampoJSON(TJSONTipoCampo::tpNumeric);
        QCOMPARE(m.NomeColunaDataSet(), QStringLiteral("C"));
        QCOMPARE(m.NomeColunaAPI(), QString());
        QCOMPARE(m.TipoDoCampoJSON(), TJSONTipoCampo::tpNumeric);
    }

    // Entry "2" makes the callback throw midway through release. Entries "3" and "4" must still be
    // handed over, in append order, the map must end up empty, and the exception must not escape
    // release. One empty key and four equal "K" keys show that entries are released individually,
    // not per key.
    void failureFreeingOneEntryFreesTheOthers()
    {
        MapaCampos m;
        QList<const TDeDadosParaJSON*> appended;
        for (int i = 0; i < 5; ++i) {
            auto e = std::make_unique<TDeDadosParaJSON>(QString(), QString::number(i), TJSONTipoCampo::tpString);
            // The address is taken before the move, since the unique_ptr is empty afterwards.
            appended << e.get();
            m.append(i == 1 ? QString() : QStringLiteral("K"), std::move(e));
        }
        QList<const TDeDadosParaJSON*> freed;
        m.release([&](TDeDadosParaJSON* e) {
            freed << e;
            // The callback owns the entry and deletes it, so the decision to fail is read from it
            // beforehand. The throw comes after the delete, so the failing entry is freed too.
            const bool fail = e->NomeColunaAPI() == QLatin1String("2");
            delete e;
            if (fail)
                throw std::runtime_error("falha ao liberar");
        });
        // Both lists hold pointers to deleted entries; they are compared by address and never
        // dereferenced.
        QCOMPARE(freed, appended);
        QCOMPARE(m.size(), 0);
    }

    // A repeated initialization keeps the existing map, shown by the unchanged pointer. releaseAll
    // leaves the registry's entries in place with null pointers, and registerAll can then build
    // the maps again. After the release, before is dangling and must not be used.
    void builtOnceFreedAtUnload()
    {
        const MapaCampos* before = maps::MapaCamposTitulo();
        maps::initialization();
        QCOMPARE(maps::MapaCamposTitulo(), before);
        webservices::releaseAll();
        for (const auto& entry : maps::mapas())
            QCOMPARE(entry.second, nullptr);
        webservices::releaseAll(); // a second unload does nothing
        webservices::registerAll();
        QCOMPARE(maps::MapaCamposTitulo()->size(), 58);
    }
};

// The guiless main runs the tests under a QCoreApplication, with no display needed. The moc
// include that follows is required because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestJsonMaps)
#include "tst_json_maps.moc"
