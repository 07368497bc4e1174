#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

// Declares `host`, the shared Firebird server of the server tests (CORVANTEL_SERVIDOR_TESTE).
// Without one the case is skipped, and fails in CI, whose test command always starts one.
#define EXIGIR_SERVIDOR_TESTE(host)                                                                \
    const QByteArray host = qgetenv("CORVANTEL_SERVIDOR_TESTE");                                  \
    if (host.isEmpty()) {                                                                          \
        if (qgetenv("CI") == "true")                                                               \
            FAIL() << "CI precisa de um servidor Firebird (CORVANTEL_SERVIDOR_TESTE)";             \
        GTEST_SKIP() << "sem servidor Firebird (CORVANTEL_SERVIDOR_TESTE)";                        \
    }
