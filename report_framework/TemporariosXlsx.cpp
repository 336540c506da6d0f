// The workbook writer (libxlsxwriter) keeps the parts of a workbook in
// temporary files while it writes: it names each one in the system's
// temporary folder and unlinks it at once, so a kill -9 between the two
// leaves that file behind; and it never asks whether a write to them
// failed. This lxw_tmpfile, which the library calls by its exported name,
// makes them without any name (O_TMPFILE, in $TMPDIR) and counts the
// writes that failed. It stands in for the library's own wherever the
// library is: a program linked with it exports this one (the executable's
// definition comes first), and the module's plug-in exports it ahead of
// the library it loads (report_framework/CMakeLists.txt).
#include "TemporariosXlsx.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter/utility.h>

namespace {

// Written from the thread that closes a workbook (ExportXlsx.cpp).
std::atomic<unsigned long> g_falhas{0};
std::atomic<int> g_erro{0};

int descritor(void* cookie) { return int(reinterpret_cast<intptr_t>(cookie)); }

ssize_t ler(void* cookie, char* dados, size_t tamanho)
{
    ssize_t n;
    do
        n = ::read(descritor(cookie), dados, tamanho);
    while (n < 0 && errno == EINTR);
    return n;
}

ssize_t escrever(void* cookie, const char* dados, size_t tamanho)
{
    size_t feito = 0;
    while (feito < tamanho) {
        const ssize_t n = ::write(descritor(cookie), dados + feito, tamanho - feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A short write with no error is a full disk or a size limit.
            g_erro.store(n < 0 ? errno : ENOSPC);
            g_falhas.fetch_add(1);
            return feito > 0 ? ssize_t(feito) : -1;
        }
        feito += size_t(n);
    }
    return ssize_t(feito);
}

int posicionar(void* cookie, off64_t* posicao, int origem)
{
    const off64_t p = ::lseek64(descritor(cookie), *posicao, origem);
    if (p < 0)
        return -1;
    *posicao = p;
    return 0;
}

int fechar(void* cookie) { return ::close(descritor(cookie)); }

int semNome()
{
    const char* pasta = std::getenv("TMPDIR");
    if (!pasta || !*pasta)
        pasta = "/tmp";
    const int fd = ::open(pasta, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // A file system without O_TMPFILE: glibc's, named for an instant.
    FILE* t = std::tmpfile();
    if (!t)
        return -1;
    const int copia = ::dup(::fileno(t));
    std::fclose(t);
    return copia;
}

} // namespace

namespace report_framework {

FalhasTemporarios falhasDosTemporarios() { return {g_falhas.load(), g_erro.load()}; }

} // namespace report_framework

// The writer is given no folder of its own (its tmpdir option): $TMPDIR, as
// the library's own would take.
extern "C" __attribute__((visibility("default"))) FILE* lxw_tmpfile(char*)
{
    const int fd = semNome();
    if (fd < 0)
        return nullptr;
    FILE* arquivo = ::fopencookie(reinterpret_cast<void*>(intptr_t(fd)), "w+b",
                                  cookie_io_functions_t{ler, escrever, posicionar, fechar});
    if (!arquivo)
        ::close(fd);
    return arquivo;
}
