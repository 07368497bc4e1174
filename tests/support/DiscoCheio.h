#pragma once

// Full disks for tests: a file that refuses every write, and a child process whose files cannot
// grow past a size.

#include <QString>

#include <functional>

// Makes `caminho` a link to /dev/full (every write fails: "No space left on device"); false when
// the system has no such device.
bool apontarParaDiscoCheio(const QString &caminho);

// Runs `corpo` in a child process whose files cannot grow past `bytes` (writes beyond fail with
// "File too large"), so the limit touches nothing else; returns what `corpo` returned, or -1 when
// the child did not end normally. With `ignorarSinal` false the child keeps the system's SIGXFSZ
// (which ends a process at the limit) unless `corpo` itself ignores it, as the program does.
int rodarComArquivosLimitados(long bytes, const std::function<int()> &corpo, bool ignorarSinal = true);
