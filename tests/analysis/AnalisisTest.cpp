/*
 * Tests a track's analysis record: its JSON form, the small steps that derive tempo, first beat
 * and peaks, and the cache that analizar keeps on disk. The plain tests call those steps with
 * hand-made values. The fixture tests synthesise a short track of kicks, plant records under the
 * paths of the current and earlier versions, call analizar and then compare both its result and
 * the files it leaves. Records planted there come from ejemplo, whose values differ from what the
 * kicks give, so a record that was read can be told from one computed afresh.
 */
#include "analysis/Analisis.h"

#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// Every one of the 12 stored fields is set. picos holds each byte value once, and the beats
// include 1/3 and 1e-17, which come back equal only if doubles are written with all their digits.
Analisis ejemplo() {
    Analisis a;
    a.bpm = 123.45;
    a.primerBeat = 0.1234567890123;
    for (int i = 0; i < 256; ++i)
        a.picos.push_back(static_cast<uint8_t>(i));
    a.bandas = {0, 1, 2, 255, 128, 64, 32, 16};
    a.duracion = 181.5;
    a.tonica = 9;
    a.menor = true;
    a.confianzaTono = 0.25;
    a.lufs = -8.75;
    a.inicioAudible = 0.01;
    a.finAudible = 181.49;
    a.beats = {0.1234567890123, 0.6, 1.0 / 3, 1e-17};
    return a;
}

// A file that cannot be opened reads as an empty string, which desdeJson rejects, so a comparison
// with an expected record then fails instead of passing by accident.
std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The folder of an earlier version may not exist yet, so it is created first. The temporary stream
// closes at the end of its statement, so the text is on file before analizar looks for it.
void escribir(const fs::path& p, const std::string& texto) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << texto;
}

TEST(Analisis, JsonIdaYVuelta) {
    const Analisis a = ejemplo();
    const auto json = a.aJson();
    ASSERT_TRUE(json);
    EXPECT_EQ(json->find('\n'), std::string::npos);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(*json)).object();
    EXPECT_EQ(o.size(), 12);
    // Bands are stored as base64 of the raw bytes: 0, 1, 2 give AAEC, then 255, 128, 64 give /4BA,
    // and the last two, 32 and 16, give IBA with one pad.
    EXPECT_EQ(o["bandas"].toString(), "AAEC/4BAIBA=");
    EXPECT_EQ(Analisis::desdeJson(*json), a);
}

TEST(Analisis, JsonQueNoSeAcepta) {
    const std::string bueno = *ejemplo().aJson();
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(bueno)).object();
    // Both helpers change a copy of the good object, so each rejected text differs from an
    // accepted one in a single key.
    const auto sin = [&](const QString& clave) {
        QJsonObject c = o;
        c.remove(clave);
        return QJsonDocument(c).toJson().toStdString();
    };
    const auto con = [&](const QString& clave, const QJsonValue& v) {
        QJsonObject c = o;
        c[clave] = v;
        return QJsonDocument(c).toJson().toStdString();
    };
    for (const QString& clave : o.keys())
        EXPECT_FALSE(Analisis::desdeJson(sin(clave))) << clave.toStdString();
    // Wrong types are refused rather than converted: a fractional or quoted tonic, a number for a
    // boolean, a null, one string among the beats. The last three are a text cut in half, valid
    // JSON that is no object, and nothing at all.
    const std::string malos[] = {
        con("tonica", 1.5),
        con("tonica", "9"),
        con("menor", 1),
        con("bpm", QJsonValue()),
        con("picos", "no es base64!"),
        con("beats", QJsonArray{1.0, "2"}),
        con("beats", 3.0),
        bueno.substr(0, bueno.size() / 2),
        "[]",
        "",
    };
    for (const std::string& m : malos)
        EXPECT_FALSE(Analisis::desdeJson(m)) << m;
    // Other keys are ignored and order carries no meaning.
    QJsonObject extra = o;
    extra["otra"] = "cosa";
    EXPECT_EQ(Analisis::desdeJson(QJsonDocument(extra).toJson().toStdString()), ejemplo());
}

// JSON has no spelling for NaN or infinity, so aJson returns no text at all, whether the bad value
// is a plain field or one element of the beats.
TEST(Analisis, NoSeCodificaUnNumeroNoFinito) {
    for (const double malo : {NAN, INFINITY, -INFINITY}) {
        Analisis a = ejemplo();
        a.lufs = malo;
        EXPECT_FALSE(a.aJson());
        a = ejemplo();
        a.beats.push_back(malo);
        EXPECT_FALSE(a.aJson());
    }
}

// The threshold is inclusive: 0.1 names the key and 0.099 does not. A tonic of −1 means no key,
// even at full confidence.
TEST(Analisis, TonalidadSoloConConfianza) {
    Analisis a;
    a.tonica = 1;
    a.confianzaTono = 0.1;
    EXPECT_EQ(a.tonalidad(), "Db major");
    EXPECT_EQ(a.camelot(), "3B");
    a.confianzaTono = 0.099;
    EXPECT_FALSE(a.tonalidad());
    EXPECT_FALSE(a.camelot());
    a.tonica = -1;
    a.confianzaTono = 1;
    EXPECT_FALSE(a.tonalidad());
    EXPECT_FALSE(a.camelot());
}

TEST(Analisis, TempoDeLaRejillaYPrimerBeat) {
    EXPECT_EQ(pasosAnalisis::tempoFinal(120, true, 129), 129);  // 7.5 % away
    EXPECT_EQ(pasosAnalisis::tempoFinal(120, true, 130), 120);  // 8.3 % away
    EXPECT_EQ(pasosAnalisis::tempoFinal(120, false, 121), 120); // grid not valid
    EXPECT_EQ(pasosAnalisis::tempoFinal(120, true, 0), 120);
    // At 120 BPM a period lasts 0.5 s, so 0.7 folds back to 0.2 and −0.1 folds forward to 0.4.
    EXPECT_NEAR(pasosAnalisis::enPrimerPeriodo(0.7, 120), 0.2, 1e-12);
    EXPECT_NEAR(pasosAnalisis::enPrimerPeriodo(-0.1, 120), 0.4, 1e-12);
}

TEST(Analisis, Picos) {
    std::vector<float> x(1000, 0.0f);
    EXPECT_EQ(pasosAnalisis::picosDe(x, 441), (std::vector<uint8_t>{0, 0, 0}));
    x[10] = -0.5f;
    x[500] = 0.25f;
    x[999] = 0.1f; // the last, shorter block
    // Blocks of 441, 441 and 118 samples peak at 0.5, 0.25 and 0.1. Scaled by the loudest they
    // give 255, 127.5 cut to 127, and 0.1/0.5 · 255 = 51.
    EXPECT_EQ(pasosAnalisis::picosDe(x, 441), (std::vector<uint8_t>{255, 127, 51}));
    x[20] = x[998] = std::numeric_limits<float>::quiet_NaN(); // passed over
    x[21] = -std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(pasosAnalisis::picosDe(x, 441), (std::vector<uint8_t>{255, 127, 51}));
    x.assign(10, 0.00005f); // below the floor of 0.0001
    // The floor stands in for the loudest peak: 0.00005/0.0001 · 255 = 127.5, cut to 127, so near
    // silence is not blown up to full height.
    EXPECT_EQ(pasosAnalisis::picosDe(x, 441), (std::vector<uint8_t>{127}));
    EXPECT_TRUE(pasosAnalisis::picosDe(std::vector<float>{}, 441).empty());
    const int16_t estereo[] = {32767, 32767, -32768, 0, 2, -2};
    // Each frame is (left + right)/65536, summed wider than 16 bits: 32767 + 32767 = 65534 would
    // not fit in an int16_t.
    EXPECT_EQ(monoDe(estereo, 3), (std::vector<float>{65534 / 65536.0f, -0.5f, 0.0f}));
}

std::vector<double> rejilla(int cuantos, double primero, double cada = 0.5) {
    std::vector<double> b;
    for (int i = 0; i < cuantos; ++i)
        b.push_back(primero + cada * i);
    return b;
}

// Each test gets a freshly made track and its cache key. The literal versions 3 to 5 must stay
// below Analisis::version, or the old and current paths would coincide.
class AnalisisCache : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = pruebas::carpetaTemporal("analisis");
        audio_ = carpeta_ / "clics.wav";
        // 20 s at 120 BPM: a kick every half second, stereo.
        pruebas::ffmpeg(
            {"-f", "lavfi", "-i",
             "aevalsrc='0.7*sin(2*PI*60*t)*exp(-25*mod(t-0.25,0.5))*gte(t,0.25)':s=44100:d=20",
             "-ac", "2", audio_.string()});
        pista_ = FuentePCM::abrir(audio_);
        clave_ = Rutas::clave(audio_);
        actual_ = ruta(Analisis::version);
        v5_ = ruta(5);
        v4_ = ruta(4);
        v3_ = ruta(3);
    }

    fs::path ruta(int version) const {
        return Rutas::soporte() / ("analisis" + std::to_string(version)) / (clave_ + ".json");
    }

    fs::path carpeta_, audio_, actual_, v5_, v4_, v3_;
    std::shared_ptr<const FuentePCM> pista_;
    std::string clave_;
};

TEST_F(AnalisisCache, CalculaGuardaYLuegoLee) {
    const Analisis a = analizar(*pista_, clave_);
    EXPECT_NEAR(a.bpm, 120, 1);
    EXPECT_GT(a.beats.size(), 30u);
    // 20 s in blocks of 10 ms make 2000 peaks, and four band bytes per block make 8000.
    EXPECT_EQ(a.picos.size(), 2000u);
    EXPECT_EQ(a.bandas.size(), 8000u);
    EXPECT_DOUBLE_EQ(a.duracion, 20);
    EXPECT_GE(a.primerBeat, 0);
    EXPECT_LT(a.primerBeat, 60 / a.bpm);
    ASSERT_TRUE(fs::exists(actual_));
    EXPECT_EQ(Analisis::desdeJson(leer(actual_)), a);

    // A second call reads the file and writes nothing.
    Analisis otro = ejemplo();
    otro.duracion = 20;
    const std::string texto = *otro.aJson();
    escribir(actual_, texto);
    const auto hora = fs::last_write_time(actual_);
    EXPECT_EQ(analizar(*pista_, clave_), otro);
    EXPECT_EQ(leer(actual_), texto);
    // The unchanged time also catches a rewrite with identical bytes, which comparing the text
    // would miss.
    EXPECT_EQ(fs::last_write_time(actual_), hora);
}

TEST_F(AnalisisCache, UnArchivoIncompletoSeRecalcula) {
    const Analisis a = analizar(*pista_, clave_);
    const std::string bueno = leer(actual_);
    QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(bueno)).object();
    o.remove("beats");
    // The three kinds of damage are well-formed JSON lacking a key, a text cut short and an empty
    // file. Each must lead to the same analysis as before and be replaced by a good record.
    for (const std::string& malo : {QJsonDocument(o).toJson().toStdString(),
                                    bueno.substr(0, bueno.size() - 40), std::string()}) {
        escribir(actual_, malo);
        EXPECT_EQ(analizar(*pista_, clave_), a);
        EXPECT_EQ(Analisis::desdeJson(leer(actual_)), a);
    }
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(actual_.parent_path()))
        EXPECT_EQ(e.path().extension(), ".json") << e.path();
}

// A record of an earlier version has its beats brought onto the kicks (at 0.25 s and every
// half second after), whatever correction they carried, and is stored under the current
// version; the rest stays as read, and the old file stays in place. Of two earlier versions
// the later one is read.
TEST_F(AnalisisCache, VersionAnteriorSeActualiza) {
    Analisis viejo = ejemplo();
    // Slightly off the grid's 120, so that the stored tempo, which must survive the update, can be
    // told from a measured one.
    viejo.bpm = 120.02;
    viejo.duracion = 20;
    const struct {
        int version;
        double fuera; // seconds from the kicks
        double primerBeat;
    } casos[] = {{5, 0.12, 0.37}, {5, -0.24, 0.01}, {4, 0.23, 0.48},
                 {4, -0.1, 0.15}, {3, -0.05, 0.2},  {3, 0.2, 0.45}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.fuera);
        for (const fs::path& p : {actual_, v5_, v4_, v3_})
            fs::remove(p);
        viejo.beats = rejilla(39, 0.25 + c.fuera);
        viejo.primerBeat = c.primerBeat;
        escribir(ruta(c.version), *viejo.aJson());
        if (c.version < 5) {
            // Under a record of the next version it would not be read.
            Analisis otro = viejo;
            otro.lufs = -3;
            escribir(ruta(c.version + 1), *otro.aJson());
            EXPECT_EQ(analizar(*pista_, clave_).lufs, -3);
            fs::remove(ruta(c.version + 1));
            // That call has stored an updated record under the current version, which would be
            // read before the one this case is about.
            fs::remove(actual_);
        }
        const Analisis a = analizar(*pista_, clave_);
        ASSERT_EQ(a.beats.size(), viejo.beats.size());
        for (size_t i = 0; i < a.beats.size(); ++i)
            EXPECT_NEAR(a.beats[i], 0.25 + 0.5 * static_cast<double>(i), 0.004) << i;
        EXPECT_NEAR(a.primerBeat, 0.25, 0.004);
        EXPECT_EQ(a.primerBeat, pasosAnalisis::enPrimerPeriodo(a.beats[0], viejo.bpm));
        Analisis resto = a;
        resto.beats = viejo.beats;
        resto.primerBeat = viejo.primerBeat;
        EXPECT_EQ(resto, viejo); // everything else as read
        EXPECT_EQ(Analisis::desdeJson(leer(actual_)), a);
        EXPECT_EQ(Analisis::desdeJson(leer(ruta(c.version))), viejo);
        EXPECT_FALSE(analisisAnterior(clave_));
        fs::remove(actual_);
        // With the current record gone, the old file alone makes the track count as analysed by an
        // earlier version.
        EXPECT_TRUE(analisisAnterior(clave_));
    }
}

// Whether the cache holds only records of earlier versions is told by the files alone.
TEST_F(AnalisisCache, AnalisisAnteriores) {
    // Whole folders go, because hayAnalisisAnteriores is not asked about one key and records of
    // other tracks would make it true.
    for (const int v : {3, 4, 5})
        fs::remove_all(Rutas::soporte() / ("analisis" + std::to_string(v)));
    EXPECT_FALSE(hayAnalisisAnteriores());
    EXPECT_FALSE(analisisAnterior(clave_));
    // An empty object is no valid record, yet it counts here, since only the file's presence is
    // looked at.
    escribir(v5_, "{}");
    EXPECT_TRUE(hayAnalisisAnteriores());
    EXPECT_TRUE(analisisAnterior(clave_));
    EXPECT_FALSE(analisisAnterior("otraclave"));
    escribir(actual_, "{}");
    EXPECT_FALSE(analisisAnterior(clave_));
}

// A record (of any earlier version) whose beats are not finite or lie far outside the track is
// damaged: it counts as absent, and the track is analysed again.
TEST_F(AnalisisCache, BeatsFueraDeLaPistaSeRecalculan) {
    const Analisis calculado = analizar(*pista_, clave_);
    fs::remove(actual_);
    Analisis viejo = ejemplo();
    viejo.bpm = 120;
    viejo.beats = rejilla(39, 0.2);
    viejo.primerBeat = 0.2;
    viejo.duracion = 20; // picos: 2.56 s; the longer of the two counts
    // The beat is spliced in as text because aJson refuses non-finite values and 1e400 fits no
    // double. The first bracket after the key closes the array, which must already hold a beat for
    // the comma to be valid.
    const auto conBeat = [&](const std::string& beat) {
        std::string json = *viejo.aJson();
        const size_t fin = json.find(']', json.find("\"beats\""));
        return json.insert(fin, "," + beat);
    };
    // One second of slack is allowed on either side of the 20 s track: −0.99 and 20.99 pass, −1.01
    // and 21.01 do not.
    const struct {
        const char* beat;
        bool valido;
    } casos[] = {
        {"2.6e16", false}, {"-2.6e16", false}, {"1e400", false}, {"21.01", false},
        {"-1.01", false},  {"20.99", true},    {"-0.99", true},
    };
    for (const auto& c : casos) {
        for (const fs::path& ruta : {v3_, v4_, v5_}) {
            for (const fs::path& p : {actual_, v5_, v4_, v3_})
                fs::remove(p);
            escribir(ruta, conBeat(c.beat));
            const Analisis a = analizar(*pista_, clave_);
            if (c.valido) {
                EXPECT_EQ(a.beats.size(), viejo.beats.size() + 1) << c.beat << ruta;
                // The loudness shows the record was read: a fresh analysis could happen to find as
                // many beats.
                EXPECT_EQ(a.lufs, viejo.lufs) << c.beat << ruta;
            } else {
                EXPECT_EQ(a, calculado) << c.beat << ruta;
                EXPECT_EQ(Analisis::desdeJson(leer(actual_)), calculado) << c.beat << ruta;
            }
        }
    }
}

// Whichever thread stores its record first, both must return equal results and leave one whole
// file. Only the second thread writes a, and it is read after the join.
TEST_F(AnalisisCache, DosAnalisisALaVez) {
    Analisis a, b;
    std::thread otro([&] { a = analizar(*pista_, clave_); });
    b = analizar(*pista_, clave_);
    otro.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Analisis::desdeJson(leer(actual_)), a);
    for (const auto& e : fs::directory_iterator(actual_.parent_path()))
        EXPECT_EQ(e.path().extension(), ".json") << e.path();
}

TEST(AnalisisSilencio, PistaSilenciosa) {
    const auto audio = pruebas::carpetaTemporal("silencio") / "silencio.wav";
    pruebas::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "3", audio.string()});
    const auto pista = FuentePCM::abrir(audio);
    const Analisis a = analizar(*pista, Rutas::clave(audio));
    EXPECT_EQ(a.picos, std::vector<uint8_t>(300, 0));
    EXPECT_EQ(a.lufs, -100);
    // With no tempo there is no period to fold into, so the first beat must come out as 0, not as
    // the result of dividing by zero.
    EXPECT_EQ(a.bpm, 0);
    EXPECT_TRUE(a.beats.empty());
    EXPECT_EQ(a.primerBeat, 0);
    EXPECT_EQ(a.tonica, -1);
    EXPECT_EQ(a.inicioAudible, 0);
    EXPECT_DOUBLE_EQ(a.finAudible, 3);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
