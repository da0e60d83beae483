/*
 * Covers the way from a file to a library track: leer() turns one file into a Pista or nothing,
 * and agregar() takes URLs, works in the background and hands the resulting tracks to a callback.
 * The audio is encoded on the spot with ffmpeg. The fixture's importar() makes the asynchronous
 * call look like a plain one by waiting for the callback. Its library saves on a timer driven by
 * hand, so a pending save stays pending until guardarYa(). Later tests follow an import through
 * repeats, overlaps, undo and redo.
 */
#include "library/Biblioteca.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "soporte/TemporizadorManual.h"
#include "soporteBiblioteca.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// fromStdString() decodes UTF-8, so this suits only paths that are valid UTF-8; NombreQueNoEsUtf8
// builds the other URLs from raw bytes.
QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// One second of a tone into `destino`, encoded by its extension, with extra options.
void tono(const fs::path& destino, std::vector<std::string> extra = {}) {
    // ffmpeg applies options to the file named after them, so extra, placed between the tone and
    // destino, acts on the output and may also bring further inputs.
    std::vector<std::string> a{"-f", "lavfi", "-i", "sine=frequency=440:duration=1"};
    a.insert(a.end(), extra.begin(), extra.end());
    a.push_back(destino.string());
    pruebas::ffmpeg(a);
}

class ImportarTest : public ::testing::Test {
protected:
    ImportarTest() { pruebas::localeEspanol(); }

    // Imports and waits for the result.
    std::vector<Pista> importar(std::vector<QUrl> urls) {
        // An unset r means that the callback has not come yet, which an empty vector could not
        // tell from an import that found nothing.
        std::optional<std::vector<Pista>> r;
        b.agregar(std::move(urls), [&](std::vector<Pista> v) { r = std::move(v); });
        EXPECT_TRUE(b.importando());
        EXPECT_TRUE(pruebas::esperarHasta([&] { return r.has_value(); }));
        EXPECT_FALSE(b.importando());
        return r.value_or(std::vector<Pista>{});
    }
    std::vector<Pista> importar(const fs::path& p) { return importar({QUrl::fromLocalFile(q(p))}); }

    std::vector<QString> rutas(const std::vector<Pista>& v) const {
        std::vector<QString> r;
        for (const Pista& p : v)
            r.push_back(p.ruta);
        return r;
    }

    fs::path dir = pruebas::carpetaTemporal("importar");
    fs::path medios = pruebas::carpetaTemporal("medios");
    // Saves are written only when a test says so, however long the background work takes.
    std::shared_ptr<pruebas::TemporizadorManual> temporizador =
        std::make_shared<pruebas::TemporizadorManual>();
    // Declared after dir and temporizador because members are initialised in declaration order and
    // this one is built from both.
    Biblioteca b{dir, temporizador};
};

TEST_F(ImportarTest, EtiquetasDeCadaFormato) {
    // A missing album or genre must stay nullopt. Title and artist have no such state: a title
    // falls back to the file name without extension, an artist to the empty text.
    struct Caso {
        const char* archivo;
        std::vector<std::string> etiquetas;
        const char* titulo;
        const char* artista;
        std::optional<QString> album, genero;
    };
    const auto meta = [](const char* clave, const char* valor) {
        return std::vector<std::string>{"-metadata", std::string(clave) + "=" + valor};
    };
    const auto unir = [](std::initializer_list<std::vector<std::string>> partes) {
        std::vector<std::string> r;
        for (const auto& p : partes)
            r.insert(r.end(), p.begin(), p.end());
        return r;
    };
    // Outer blanks go, so "  Tema uno\t" becomes "Tema uno", and a title of blanks alone counts as
    // none, so e.mp3 is called "e".
    const Caso casos[] = {
        {"a.mp3",
         unir({meta("title", "  Tema uno\t"), meta("artist", "Ana"), meta("album", "Disco"),
               meta("genre", "House")}),
         "Tema uno", "Ana", "Disco", "House"},
        {"b.m4a",
         unir({meta("title", "Dos"), meta("artist", "Bea"), meta("album", "Otro"),
               meta("genre", "Techno")}),
         "Dos", "Bea", "Otro", "Techno"},
        {"c.flac", unir({meta("title", "Tres"), meta("artist", "Ñandú"), meta("genre", "Rock")}),
         "Tres", "Ñandú", std::nullopt, "Rock"},
        {"d.wav", unir({meta("title", "Cuatro"), meta("artist", "Di"), meta("album", "W")}),
         "Cuatro", "Di", "W", std::nullopt},
        {"01 Intro.mp3", {}, "01 Intro", "", std::nullopt, std::nullopt},
        {"e.mp3", meta("title", "   "), "e", "", std::nullopt, std::nullopt},
    };
    const Fecha antes = Fecha::ahora();
    for (const Caso& c : casos) {
        const fs::path ruta = medios / c.archivo;
        tono(ruta, c.etiquetas);
        const std::optional<Pista> p = Biblioteca::leer(q(ruta));
        ASSERT_TRUE(p) << c.archivo;
        EXPECT_EQ(p->ruta, q(ruta));
        EXPECT_EQ(p->titulo, QString::fromUtf8(c.titulo)) << c.archivo;
        EXPECT_EQ(p->artista, QString::fromUtf8(c.artista)) << c.archivo;
        EXPECT_EQ(p->album, c.album) << c.archivo;
        EXPECT_EQ(p->genero, c.genero) << c.archivo;
        EXPECT_NEAR(p->duracion, 1.0, 0.06) << c.archivo;
        EXPECT_FALSE(p->esVideo);
        ASSERT_TRUE(p->agregada);
        EXPECT_GE(*p->agregada, antes);
        // leer() does not analyse the sound, so these values are still unset after it.
        EXPECT_FALSE(p->bpm || p->tonica || p->lufs || p->cues);
    }
}

TEST_F(ImportarTest, VideoYPortada) {
    const fs::path portada = medios / "portada.png";
    pruebas::ffmpeg(
        {"-f", "lavfi", "-i", "color=red:size=16x16", "-frames:v", "1", portada.string()});
    // Input 0 is the tone and input 1 the picture; mapping both and marking the picture
    // attached_pic gives an MP3 with a video stream that is only its cover, which must not make it
    // a video.
    const fs::path conPortada = medios / "portada.mp3";
    tono(conPortada, {"-i", portada.string(), "-map", "0", "-map", "1", "-c:v", "png",
                      "-disposition:v", "attached_pic"});
    const fs::path video = medios / "v.mp4";
    pruebas::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=10:duration=1", "-f", "lavfi",
                     "-i", "sine=duration=1", "-c:v", "mpeg4", "-c:a", "aac", "-shortest",
                     video.string()});
    const fs::path mudo = medios / "mudo.mov";
    pruebas::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=10:duration=1", "-c:v", "mpeg4",
                     mudo.string()});
    EXPECT_FALSE(Biblioteca::leer(q(conPortada))->esVideo);
    EXPECT_TRUE(Biblioteca::leer(q(video))->esVideo);
    EXPECT_TRUE(Biblioteca::leer(q(mudo))->esVideo); // video without sound is still media
}

TEST_F(ImportarTest, SinAudioOSinDuracionNoHayPista) {
    pruebas::escribirTexto(medios / "texto.mp3", "no es audio");
    // A WAV header whose data chunk is empty.
    std::string wav("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0"
                    "\x10\0data\0\0\0\0",
                    44);
    // The text was built with its length, 44, because the header holds zero bytes at which a plain
    // C string would end.
    pruebas::escribirTexto(medios / "vacio.wav", wav);
    // A damaged header claiming 687 MHz over a data chunk of the greatest size: no deck
    // could load it, so it is no track either.
    std::string absurdo = wav;
    // In this header the sample rate and byte rate take bytes 24 to 31 and the data size bytes 40
    // to 43, so both replacements keep the layout.
    absurdo.replace(24, 8, "\x8f\xc2\xf5\x28\x3c\x0a\xd7\xa3", 8);
    absurdo.replace(40, 4, "\xff\xff\xff\xff", 4);
    absurdo += std::string(2560, '\x11');
    pruebas::escribirTexto(medios / "687MHz.wav", absurdo);
    EXPECT_FALSE(Biblioteca::leer(q(medios / "texto.mp3")));
    EXPECT_FALSE(Biblioteca::leer(q(medios / "vacio.wav")));
    EXPECT_FALSE(Biblioteca::leer(q(medios / "687MHz.wav")));
    EXPECT_FALSE(Biblioteca::leer(q(medios / "no-existe.mp3")));
    // The folder scan meets the same three files; the callback still comes, with an empty list,
    // and an import without tracks leaves no undo action.
    EXPECT_TRUE(importar(medios).empty());
    EXPECT_TRUE(b.pistas().empty());
    EXPECT_FALSE(b.deshacer().puedeDeshacer());
}

TEST_F(ImportarTest, OrdenOcultasEnlacesYRutasRepetidas) {
    const fs::path m = medios / "M";
    fs::create_directories(m / "sub");
    fs::create_directories(m / ".oculta");
    tono(m / "b2.mp3");
    tono(m / "A.WAV");
    tono(m / "sub/c.flac");
    fs::copy_file(m / "b2.mp3", m / "b10.mp3");
    // Hidden entries are skipped when a folder is walked, but .oculto.mp3 is also named directly
    // below, and then it is imported.
    fs::copy_file(m / "b2.mp3", m / ".oculto.mp3");
    fs::copy_file(m / "b2.mp3", m / ".oculta/x.mp3");
    pruebas::escribirTexto(m / "notas.txt", "x");
    const fs::path enlace = medios / "enlace.mp3";
    fs::create_symlink(m / "b2.mp3", enlace);

    const QString r = q(m);
    const std::vector<Pista> v =
        importar({QUrl::fromLocalFile(r), QUrl::fromLocalFile(r + "/.oculto.mp3"),
                  QUrl::fromLocalFile(q(enlace)), QUrl::fromLocalFile(r + "/no-existe.mp3")});
    // The link is its target, b2.mp3, already found in the folder: one track for both.
    EXPECT_EQ(rutas(v),
              (std::vector<QString>{r + "/A.WAV", r + "/b2.mp3", r + "/b10.mp3", r + "/sub/c.flac",
                                    r + "/.oculto.mp3", r + "/b2.mp3"}));
    // Six results but five library tracks: positions 1 and 5 are the same b2.mp3. The result keeps
    // the order of the request, the library that of the first find.
    EXPECT_EQ(v[1], v[5]);
    EXPECT_EQ(rutas(b.pistas()), (std::vector<QString>{r + "/A.WAV", r + "/b2.mp3", r + "/b10.mp3",
                                                       r + "/sub/c.flac", r + "/.oculto.mp3"}));
    EXPECT_EQ(b.pistas()[0].titulo, "A");
    for (const Pista& p : v)
        EXPECT_TRUE(b.pista(p.id)) << p.ruta.toStdString();
    EXPECT_EQ(b.deshacer().nombreDeshacer(), "Agregar pistas");
    EXPECT_TRUE(b.pendienteGuardar());
}

TEST_F(ImportarTest, ReimportarSoloAgregaLoNuevo) {
    tono(medios / "a.mp3");
    fs::copy_file(medios / "a.mp3", medios / "c.mp3");
    const std::vector<Pista> primera = importar(medios);
    ASSERT_EQ(primera.size(), 2u);
    // primera[1] is c.mp3; the edit marks it, so that a later import returning a freshly read copy
    // would show.
    b.actualizar(primera[1].id, [](Pista& p) { p.cue = 3; });

    fs::copy_file(medios / "a.mp3", medios / "b.mp3");
    const std::vector<Pista> segunda = importar(medios);
    ASSERT_EQ(segunda.size(), 3u);
    EXPECT_EQ(segunda[0].id, primera[0].id);
    // The result follows the folder, a, b, c, so the old second track is now third, while the
    // library appends b.mp3 at its end.
    EXPECT_EQ(segunda[2].id, primera[1].id);
    EXPECT_EQ(segunda[2].cue, 3); // the library's current track
    ASSERT_EQ(b.pistas().size(), 3u);
    EXPECT_EQ(b.pistas()[2].ruta, q(medios / "b.mp3"));

    // Nothing new: no undo action, but a save, the analysis pass and the callback.
    pruebas::esperarHasta([&] { return b.analizando() == 0; });
    // Analysis is over by now, so after this save and the cleared undo list the checks below see
    // just the last import.
    b.guardarYa();
    b.deshacer().limpiar();
    EXPECT_EQ(importar(medios).size(), 3u);
    EXPECT_FALSE(b.deshacer().puedeDeshacer());
    EXPECT_TRUE(b.pendienteGuardar());
}

// The three imports start before any has delivered, so none can find the track in the library at
// its start. Whichever adds it first wins, and the others must return that track and its id
// instead of their own reading.
TEST_F(ImportarTest, ImportacionesSolapadasDevuelvenLaPistaDeLaBiblioteca) {
    tono(medios / "a.mp3");
    std::vector<std::vector<Pista>> resultados;
    for (int i = 0; i < 3; ++i)
        b.agregar({QUrl::fromLocalFile(q(medios / "a.mp3"))},
                  [&](std::vector<Pista> v) { resultados.push_back(std::move(v)); });
    ASSERT_TRUE(pruebas::esperarHasta([&] { return resultados.size() == 3; }));
    ASSERT_EQ(b.pistas().size(), 1u);
    for (const auto& r : resultados) {
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].id, b.pistas()[0].id);
    }
}

// Qt has no text for a file name that is not valid UTF-8 (it decodes such bytes as U+FFFD),
// and the library holds paths as text: such a file is left out, with a line on standard
// error that names it, never silently.
TEST_F(ImportarTest, NombreQueNoEsUtf8) {
    // QString cannot carry the bad bytes, so the URL is built from the path's bytes,
    // percent-encoded except for the slashes.
    const auto url = [](const fs::path& p) {
        return QUrl::fromEncoded("file://" + QByteArray(p.c_str()).toPercentEncoding("/"));
    };
    const auto contar = [](const std::string& texto, const std::string& que) {
        int n = 0;
        for (size_t i = texto.find(que); i != std::string::npos; i = texto.find(que, i + 1))
            ++n;
        return n;
    };
    tono(medios / "bien.mp3");
    fs::copy_file(medios / "bien.mp3", medios / "canción.mp3");
    // The name holds a byte that is not valid UTF-8 here, a backslash and a line break; the last
    // two check the escaping in the message.
    const fs::path malo = medios / "caf\xe9 \\\n.mp3";
    fs::copy_file(medios / "bien.mp3", malo);
    fs::create_directories(medios / "d\xff");
    fs::copy_file(medios / "bien.mp3", medios / "d\xff" / "x.mp3");
    fs::copy_file(medios / "bien.mp3", medios / "nota\xe9.txt"); // no media: not named
    // A link of such a name given directly is its target, whose name is fine.
    const fs::path enlace = pruebas::carpetaTemporal("enlaces") / "enl\xe9.mp3";
    fs::create_symlink(medios / "bien.mp3", enlace);

    // Both imports run under one capture: malo is reported by each and x.mp3 by the first, three
    // lines in all.
    testing::internal::CaptureStderr();
    const std::vector<Pista> v = importar(medios);
    const std::vector<Pista> directo = importar({url(malo), url(enlace)});
    const std::string avisos = testing::internal::GetCapturedStderr();

    EXPECT_EQ(rutas(v), (std::vector<QString>{q(medios / "bien.mp3"), q(medios / "canción.mp3")}));
    EXPECT_EQ(rutas(directo), std::vector<QString>{q(medios / "bien.mp3")});
    EXPECT_EQ(b.pistas().size(), 2u);
    const std::string m = medios.string();
    // Bytes that would garble the line appear as \xE9, \x5C and \x0A, so the message stays on one
    // line.
    EXPECT_EQ(contar(avisos, "no se importa \"" + m +
                                 "/caf\\xE9 \\x5C\\x0A.mp3\": su nombre no "
                                 "es UTF-8 válido y la biblioteca no puede guardarlo\n"),
              2)
        << avisos;
    EXPECT_EQ(contar(avisos, "no se importa \"" + m + "/d\\xFF/x.mp3\""), 1) << avisos;
    EXPECT_EQ(contar(avisos, "no se importa"), 3) << avisos;
}

TEST_F(ImportarTest, DeshacerYRehacerImportacionYBorrado) {
    tono(medios / "a.mp3");
    fs::copy_file(medios / "a.mp3", medios / "b.mp3");
    b.ponerPistas({{.ruta = "/x/viejo.mp3",
                    .titulo = "viejo",
                    .artista = "",
                    .duracion = 1,
                    .esVideo = false}});
    const QUuid viejo = b.pistas()[0].id;
    const std::vector<Pista> v = importar(medios);
    ASSERT_EQ(v.size(), 2u);
    // v[0] is queued twice, and undoing the import has to take out both entries.
    b.ponerCola({v[0].id, viejo, v[0].id});
    const std::vector<QString> conTodas = rutas(b.pistas());

    Deshacer& d = b.deshacer();
    d.deshacer(); // the import
    EXPECT_EQ(rutas(b.pistas()), std::vector<QString>{"/x/viejo.mp3"});
    EXPECT_EQ(b.cola(), std::vector<QUuid>{viejo});
    EXPECT_EQ(d.nombreRehacer(), "Agregar pistas");
    d.rehacer();
    EXPECT_EQ(rutas(b.pistas()), conTodas);
    d.deshacer(); // and again, any number of times
    EXPECT_EQ(b.pistas().size(), 1u);
    d.rehacer();
    EXPECT_EQ(rutas(b.pistas()), conTodas);

    // Removal: queued twice, back at the end of the library but not in the queue.
    b.ponerCola({v[0].id, viejo, v[0].id});
    b.guardarYa();
    // The unknown id is ignored next to the real one: three tracks become two.
    b.quitar({v[0].id, QUuid::createUuid()});
    EXPECT_EQ(b.pistas().size(), 2u);
    EXPECT_EQ(b.cola(), std::vector<QUuid>{viejo});
    EXPECT_EQ(d.nombreDeshacer(), "Quitar pistas");
    EXPECT_TRUE(b.pendienteGuardar());
    d.deshacer();
    // Undo appends: viejo, a, b became viejo, b and is now viejo, b, a.
    EXPECT_EQ(rutas(b.pistas()).back(), q(medios / "a.mp3"));
    EXPECT_EQ(b.pista(v[0].id)->ruta, q(medios / "a.mp3"));
    EXPECT_EQ(b.cola(), std::vector<QUuid>{viejo});
    d.rehacer();
    EXPECT_FALSE(b.pista(v[0].id));
    d.deshacer();
    EXPECT_TRUE(b.pista(v[0].id));

    // Nothing to remove: no change, no action.
    d.limpiar();
    b.quitar({});
    b.quitar({QUuid::createUuid()});
    EXPECT_FALSE(d.puedeDeshacer());
    EXPECT_EQ(b.pistas().size(), 3u);
}

} // namespace
} // namespace tarvela
