#pragma once
// One committed state for every statement of a run that reads several
// (a report's company, totals and month after month of rows): without it
// each statement sees what was committed before it started, and a change
// another user commits meanwhile lands in the later ones only.
//
// Begun by Connection::readOneState(); the run keeps the returned token
// while it opens its queries, and each query opened on the connection
// meanwhile holds it too until it has read its last row or closes. The
// transaction ends when the last of them lets go, or when the connection
// closes or lets go of its handle.
//
// SQLite: BEGIN, and every attached file read at once so that all of them
// keep the state of that moment (a file's snapshot starts at its first
// read); COMMIT at the end. In WAL mode writers go on meanwhile; in
// rollback-journal mode the files' shared locks keep writers from
// committing until the run ends. ODBC: autocommit off, Oracle's SET
// TRANSACTION READ ONLY (the SQLite driver begins at the first statement,
// and the files are read as above); SQLEndTran(COMMIT) and autocommit on
// again at the end.
//
// A transaction the host already has open on its handle (SQLite: not in
// autocommit; ODBC: autocommit off) is the host's: the run reads inside it
// and neither begins nor ends anything, so no work of the host's is
// committed or rolled back by the module. On SQLite that transaction
// already keeps one state while it lasts; on Oracle its statements then
// read at statement level, as the host's own do.
#include <memory>

namespace data {

class Connection;

class ReadTransaction {
public:
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // Whether the module began it (false: the run reads inside the host's).
    bool began() const { return began_; }
    // Whether it still holds its state (false once ended).
    bool isOpen() const { return connection_ != nullptr; }

private:
    friend class Connection;
    ReadTransaction(Connection& connection, bool began) : connection_(&connection), began_(began) {}
    // Ends it on its connection's handle, once; never throws.
    void end() noexcept;

    Connection* connection_;
    bool began_;
};

using ReadTransactionPtr = std::shared_ptr<ReadTransaction>;

} // namespace data
