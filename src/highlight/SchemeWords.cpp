/*
 * Holds the Perl and PHP keyword, symbol and operator tables as C string arrays and hands each one
 * out as a QStringList built on first use. Each accessor converts its array through ListOf into a
 * function-local static, which C++ initialises once even when first calls run concurrently. It
 * returns a reference that stays valid until the program exits, and the words keep their table
 * order.
 */
#include "highlight/SchemeWords.h"

namespace {

// "do" and "sub" appear both here and in kPerlFunctions, so FillPerl, which adds both lists with
// the same settings, enters each of them twice.
const char* const kPerlReserved[] = {"for", "sub", "if", "unless", "while", "until", "foreach",
    "do", "else", "elsif", "and", "or", "xor", "eq", "ne", "cmp"};
const char* const kPerlFunctions[] = {"abs", "accept", "alarm", "atan2", "bind", "binmode", "bless",
    "caller", "chdir", "chmod", "chomp", "chop", "chown", "chr", "chroot", "close", "closedir",
    "connect", "continue", "cos", "crypt", "dbmclose", "dbmopen", "defined", "delete", "die", "do",
    "dump", "each", "endgrent", "endhostent", "endnetent", "endprotoent", "endpwent", "endservent",
    "eof", "eval", "exec", "exists", "exit", "exp", "fcntl", "fileno", "flock", "fork", "format",
    "formline", "getc", "getgrent", "getgrgid", "getgrnam", "gethostbyaddr", "gethostbyname",
    "gethostent", "getlogin", "getnetbyaddr", "getnetbyname", "getnetent", "getpeername", "getpgrp",
    "getppid", "getpriority", "getprotobyname", "getprotobynumber", "getprotoent", "getpwent",
    "getpwnam", "getpwuid", "getservbyname", "getservbyport", "getservent", "getsockname",
    "getsockopt", "glob", "gmtime", "goto", "grep", "hex", "import", "index", "int", "ioctl",
    "join", "keys", "kill", "last", "lc", "lcfirst", "length", "link", "listen", "local",
    "localtime", "lock", "log", "lstat", "m", "map", "mkdir", "msgctl", "msgget", "msgrcv",
    "msgsnd", "my", "next", "no", "oct", "open", "opendir", "ord", "our", "pack", "package", "pipe",
    "pop", "pos", "print", "printf", "prototype", "push", "q", "qq", "qr", "quotemeta", "qw", "qx",
    "rand", "read", "readdir", "readline", "readlink", "readpipe", "recv", "redo", "ref", "rename",
    "require", "reset", "return", "reverse", "rewinddir", "rindex", "rmdir", "s", "scalar", "seek",
    "seekdir", "select", "semctl", "semget", "semop", "send", "setgrent", "sethostent", "setnetent",
    "setpgrp", "setpriority", "setprotoent", "setpwent", "setservent", "setsockopt", "shift",
    "shmctl", "shmget", "shmread", "shmwrite", "shutdown", "sin", "sleep", "socket", "socketpair",
    "sort", "splice", "split", "sprintf", "sqrt", "srand", "stat", "study", "sub", "substr",
    "symlink", "syscall", "sysopen", "sysread", "sysseek", "system", "syswrite", "tell", "telldir",
    "tie", "tied", "time", "times", "tr", "truncate", "uc", "ucfirst", "umask", "undef", "unlink",
    "unpack", "unshift", "untie", "use", "utime", "values", "vec", "wait", "waitpid", "wantarray",
    "warn", "write", "y"};
// Mixed-case entries such as "TRUE" and "E_ALL" are kept as written, and no lower-case copies are
// made.
const char* const kPhpWords[] = {"and", "break", "case", "class", "continue", "default", "do",
    "echo", "else", "elseif", "empty", "endfor", "endif", "endswitch", "endwhile", "E_ALL",
    "E_PARSE", "E_ERROR", "E_WARNING", "extends", "FALSE", "for", "foreach", "function", "global",
    "if", "include", "include_once", "list", "new", "not", "or", "PHP_OS", "PHP_VERSION", "print",
    "require", "require_once", "return", "static", "switch", "this", "TRUE", "var", "xor",
    "virtual", "while", "__FILE__", "__LINE__"};
// '^' and '~' are symbols here and are also among the PHP separators, but not the Perl ones.
const char* const kSymbols[] = {"{", "}", "[", "]", "(", ")", ":", ";", ",", ".", "^", "~"};
const char* const kOperators[] = {"+", "-", "=", "/", "<", ">", "*", "!", "?", "&&", "||"};

// N is deduced from the array, so a word added to any table is picked up without a separate count,
// and the reserve makes one allocation. fromLatin1 maps each byte to the same code point, which
// leaves these ASCII words unchanged.
template <std::size_t N> QStringList ListOf(const char* const (&words)[N])
{
    QStringList list;
    list.reserve(int(N));
    for (const char* w : words)
        list << QString::fromLatin1(w);
    return list;
}

} // namespace

const QStringList& PerlReservedWords()
{
    static const QStringList list = ListOf(kPerlReserved);
    return list;
}

const QStringList& PerlFunctions()
{
    static const QStringList list = ListOf(kPerlFunctions);
    return list;
}

const QStringList& PhpWords()
{
    static const QStringList list = ListOf(kPhpWords);
    return list;
}

const QStringList& CodeSymbols()
{
    static const QStringList list = ListOf(kSymbols);
    return list;
}

const QStringList& CodeOperators()
{
    static const QStringList list = ListOf(kOperators);
    return list;
}
