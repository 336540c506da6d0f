/*
 * Sends a PDF to a CUPS queue in a fixed order: look the queue up, create the job with its
 * options, open its one document, stream the bytes, close it. Until the server has accepted the
 * whole document, a scope guard cancels the job on the way out. Two status requests then tell
 * whether the job waits, and a job the server has already ended is reported as a refusal. The
 * small owner types free what libcups allocates.
 */
#include "platform/report_engine/PrintQueue.h"

#include "platform/report_engine/Printing.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QScopeGuard>
#include <cups/cups.h>
#include <memory>

namespace rpt {

namespace {

QString serverReason()
{
    // libcups keeps only its latest error, so this is read before another CUPS call replaces it.
    return QString::fromUtf8(cupsLastErrorString());
}

struct DestDeleter {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

struct IppDeleter {
    void operator()(ipp_t* r) const { ippDelete(r); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

class Options {
public:
    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { cupsFreeOptions(count_, options_); }
    void add(const char* name, const QString& value)
    {
        // The call may move the array and returns the new count, so both members are updated
        // together. It copies the value, so the temporary UTF-8 bytes may go.
        count_ = cupsAddOption(name, value.toUtf8().constData(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// One request's attributes: printer-state and its message, or job-state.
Ipp askServer(ipp_op_t op, const QByteArray& queue, int job, std::initializer_list<const char*> wanted)
{
    Ipp request(ippNewRequest(op));
    char uri[HTTP_MAX_URI];
    // Escapes what a URI cannot hold, such as a space in the queue's name. The URI only names the
    // printer; the connection is the default one.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    // Job ids start at 1; 0 asks about the printer itself.
    if (job > 0)
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    std::vector<const char*> names(wanted);
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()),
                  nullptr, names.data());
    // cupsDoRequest takes the request and frees it.
    return Ipp(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
}

int integer(const Ipp& response, const char* name)
{
    // A failed request or a missing attribute gives 0, which is no IPP state (they start at 3), so
    // the caller then takes the job as neither held nor cancelled.
    ipp_attribute_t* a = response ? ippFindAttribute(response.get(), name, IPP_TAG_ENUM) : nullptr;
    return a ? ippGetInteger(a, 0) : 0;
}

QString text(const Ipp& response, const char* name)
{
    ipp_attribute_t* a = response ? ippFindAttribute(response.get(), name, IPP_TAG_TEXT) : nullptr;
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)) : QString();
}

} // namespace

bool isPrintQueue(const QString& name)
{
    // The destination is fetched only to see that it exists, and freed at the end of the
    // expression.
    return !name.isEmpty() && Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr));
}

QueueSubmission submitToQueue(const QString& queue, QIODevice& pdf, const QueueJob& options)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray title = options.title.toUtf8();
    if (!isPrintQueue(queue))
        throw PrintFailure(QCoreApplication::translate("rpt::PrintQueue", "A impressora \"%1\" não existe mais no servidor de impressão.").arg(queue));
    Options o;
    // Three copies of pages 1 and 2 come out as 1 2 1 2 1 2 when collated, and as 1 1 1 2 2 2 when
    // not.
    if (options.copies > 1) {
        o.add("copies", QString::number(options.copies));
        o.add("multiple-document-handling", options.collate ? QStringLiteral("separate-documents-collated-copies")
                                                            : QStringLiteral("separate-documents-uncollated-copies"));
    }
    if (!options.sides.isEmpty())
        o.add("sides", options.sides);
    if (!options.media.isEmpty())
        o.add("media", options.media);

    const auto refused = [&](const QString& why) {
        return PrintFailure(QCoreApplication::translate("rpt::PrintQueue", "A impressora \"%1\" recusou o relatório: %2").arg(queue, why));
    };
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), o.count(), o.options());
    if (job == 0)
        throw refused(serverReason());
    // A job not wholly sent goes: the queue keeps no part of a report.
    bool sent = false;
    // The exception's text is built before this runs, so the cancel request cannot replace the
    // server's reason in it.
    const auto cancel = qScopeGuard([&] {
        if (!sent)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 1);
    });
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        throw refused(serverReason());
    // The caller has just written the file and left it at its end. Without the rewind the first
    // read would return 0 and an empty document would pass as whole.
    if (!pdf.seek(0))
        throw refused(pdf.errorString());
    char buffer[65536];
    qint64 n = 0;
    while ((n = pdf.read(buffer, sizeof buffer)) > 0)
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, size_t(n)) != HTTP_STATUS_CONTINUE)
            break;
    // Only the end of the file leaves n at 0: a read error leaves -1, and a failed send breaks out
    // with the size of the unsent piece.
    const bool whole = n == 0;
    const QString readError = n < 0 ? pdf.errorString() : QString();
    // Called after a failed read or send too, to end the open request before the guard sends its
    // cancel.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    if (!whole)
        throw refused(readError.isEmpty() ? serverReason() : readError);
    // The statuses up to this one are successes, including those where the server ignored or
    // changed some option.
    if (finished > IPP_STATUS_OK_CONFLICTING)
        throw refused(serverReason());
    sent = true;

    // A stopped queue takes the job and keeps it: the user must know that
    // nothing comes out until someone starts the queue again.
    QueueSubmission out;
    out.job = job;
    const Ipp printer = askServer(IPP_OP_GET_PRINTER_ATTRIBUTES, name, 0, {"printer-state", "printer-state-message"});
    const Ipp state = askServer(IPP_OP_GET_JOB_ATTRIBUTES, name, job, {"job-state"});
    const int jobState = integer(state, "job-state");
    if (jobState == IPP_JSTATE_CANCELED || jobState == IPP_JSTATE_ABORTED)
        throw refused(QCoreApplication::translate("rpt::PrintQueue", "o servidor de impressão cancelou o trabalho %1.").arg(job));
    out.held = integer(printer, "printer-state") == IPP_PSTATE_STOPPED || jobState == IPP_JSTATE_HELD
        || jobState == IPP_JSTATE_STOPPED;
    // The text is the printer's, even when it is the job alone that is held.
    if (out.held)
        out.reason = text(printer, "printer-state-message");
    return out;
}

} // namespace rpt
