#include "app/SenalesSalida.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// The signals that end the program reach the main thread through the event loop, each
// once; gone, the instance leaves the default handling behind.
TEST(SenalesSalida, LlegaPorElBucleDeEventos) {
    std::vector<int> recibidas;
    {
        SenalesSalida s([&](int senal) { recibidas.push_back(senal); });
        for (int senal : {SIGTERM, SIGINT, SIGHUP})
            std::raise(senal);
        EXPECT_TRUE(recibidas.empty()) << "not inside the handler";
        for (int i = 0; i < 10 && recibidas.size() < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(recibidas, (std::vector{SIGTERM, SIGINT, SIGHUP}));
    }
    struct sigaction sa {};
    for (int senal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(senal, nullptr, &sa);
        EXPECT_EQ(sa.sa_handler, SIG_DFL);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
