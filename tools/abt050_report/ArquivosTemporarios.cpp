// The workbook writer (libxlsxwriter) keeps the parts of a workbook in
// temporary files while it writes: it names each one in $TMPDIR and unlinks
// it at once, so a kill -9 between the two leaves that file behind. This
// program's own lxw_tmpfile, which the library calls by its exported name
// (the executable's definition comes first), makes them without any name
// (O_TMPFILE): nothing of a run is left in any folder, however it ends.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter/utility.h>

extern "C" __attribute__((visibility("default"))) FILE* lxw_tmpfile(char* tmpdir)
{
    const char* pasta = tmpdir;
    if (!pasta || !*pasta)
        pasta = std::getenv("TMPDIR");
    if (!pasta || !*pasta)
        pasta = "/tmp";
    const int fd = ::open(pasta, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::tmpfile(); // a file system without O_TMPFILE: glibc's, named for an instant
    FILE* arquivo = ::fdopen(fd, "w+b");
    if (!arquivo)
        ::close(fd);
    return arquivo;
}
