#pragma once
#include <QDate>

struct sqlite3;

namespace kaldo {

struct DemoSummary {
    int companies = 0;
    int days = 0;
    int orders = 0;
    int installments = 0;
    int titles = 0;
};

// The demo user who may see every company but one.
inline constexpr const char* DemoUser = "KALDO_DEMO";

// Fills an empty database with deterministic demo data for the years
// lastYear-years+1 .. lastYear: companies with logos, cattle owners,
// purchase orders with installments by value and by percentage, closed
// settlements with payable titles, and the daily allowance rows that sum
// them up.
DemoSummary fillDemoData(sqlite3* db, int years, int orders, int lastYear);

} // namespace kaldo
