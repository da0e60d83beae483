#include "analysis/aLaVez.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Every job runs, the last on the caller's thread, and a job's failure reaches the caller
// only once all of them have finished.
TEST(ALaVez, TodosTerminanYElFalloLlegaAlQueLlama) {
    std::atomic<int> hechos = 0;
    std::thread::id ultimo;
    const auto hacer = [&] { ++hechos; };
    EXPECT_THROW(aLaVez({hacer, [] { throw std::runtime_error("uno"); }, hacer,
                         [&] {
                             ultimo = std::this_thread::get_id();
                             ++hechos;
                         }}),
                 std::runtime_error);
    EXPECT_EQ(hechos, 3);
    EXPECT_EQ(ultimo, std::this_thread::get_id());

    aLaVez({hacer});
    aLaVez({});
    EXPECT_EQ(hechos, 4);
}

} // namespace
} // namespace tarvela
