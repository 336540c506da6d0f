#pragma once
// What the catalog tool prints: per binding unit the number of its
// registrations, per field map its entries, and the XML of an empty object.
#include <QString>
#include <QStringList>

namespace soap {
class InvokableRegistry;
class RemotableTypeRegistry;
} // namespace soap

namespace catalog {

struct UnitCounts {
    int interfaces = 0;
    int operations = 0; // method registrations
    int parameters = 0; // parameter and result registrations
    int classes = 0;    // class bindings
    int types = 0;      // array, enumeration and alias bindings
    int itemNames = 0;  // array item names
};

UnitCounts countUnit(const QString& unit, const soap::InvokableRegistry& invokables,
                     const soap::RemotableTypeRegistry& remotables);

// "UNIT interfaces=N ..." lines of every binding unit in load order, then
// "MAP NAME entries=N emptykeys=N" lines. Runs the module's registrations.
QStringList summary();

// The XML a new, empty object of class `type` of `unit` writes. An unknown
// unit or type is a bad argument (core::BadArguments).
QString emptyObjectXml(const QString& unit, const QString& type);

} // namespace catalog
