#pragma once
// Column-to-JSON field maps of the bank-slip (boleto) registration API:
// which column of a receivable-title dataset feeds which JSON field, and of
// what JSON kind. Built once at module load, freed at unload; nothing in the
// module reads them, they serve code that turns a dataset row into a request.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace webservices {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping entry; owns nothing but its texts.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& nomeColunaDataSet, const QString& nomeColunaAPI, TJSONTipoCampo tipo)
        : nomeColunaDataSet_(nomeColunaDataSet), nomeColunaAPI_(nomeColunaAPI), tipo_(tipo) {}

    const QString& NomeColunaDataSet() const { return nomeColunaDataSet_; } // empty: no column feeds it
    const QString& NomeColunaAPI() const { return nomeColunaAPI_; }
    TJSONTipoCampo TipoDoCampoJSON() const { return tipo_; }
    void setNomeColunaDataSet(const QString& v) { nomeColunaDataSet_ = v; }
    void setNomeColunaAPI(const QString& v) { nomeColunaAPI_ = v; }
    void setTipoDoCampoJSON(TJSONTipoCampo v) { tipo_ = v; }

private:
    QString nomeColunaDataSet_;
    QString nomeColunaAPI_;
    TJSONTipoCampo tipo_;
};

// A list of (key, mapping) pairs in insertion order; keys are neither sorted
// nor merged, so duplicates (the empty key above all) stay separate entries.
// The list owns its mapping objects.
class MapaCampos {
public:
    using FreeOne = std::function<void(TDeDadosParaJSON*)>;

    MapaCampos() = default;
    ~MapaCampos();
    MapaCampos(const MapaCampos&) = delete;
    MapaCampos& operator=(const MapaCampos&) = delete;

    void append(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping);
    qsizetype size() const { return qsizetype(entries_.size()); }
    const QString& key(qsizetype i) const { return entries_[size_t(i)].key; }
    const TDeDadosParaJSON* mapping(qsizetype i) const { return entries_[size_t(i)].mapping.get(); }
    qsizetype indexOf(QStringView key) const; // first entry with the key, or -1
    const TDeDadosParaJSON* find(QStringView key) const;

    // Frees every mapping first to last through `freeOne`, which takes
    // ownership of it (plain delete by default), and empties the list. A failure freeing one entry is ignored:
    // the others are freed all the same.
    void release(const FreeOne& freeOne = {});

private:
    struct Entry {
        QString key;
        std::unique_ptr<TDeDadosParaJSON> mapping;
    };
    std::vector<Entry> entries_;
};

namespace UDeDadosParaJSON {

// Builds the five maps once; a second call does nothing.
void initialization();
// Frees the five maps; a second call does nothing.
void finalization();

// The maps; nullptr while not built.
const MapaCampos* MapaCamposTitulo();
const MapaCampos* MapaTipoImpressao();
const MapaCampos* MapaCamposCedente();
const MapaCampos* MapaCamposConta();
const MapaCampos* MapaCamposConvenio();

// The five maps by name, in building order (for listings).
std::vector<std::pair<QString, const MapaCampos*>> mapas();

} // namespace UDeDadosParaJSON

} // namespace webservices
