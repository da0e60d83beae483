/*
 * Drives the list of recordings against real files in the recordings folder of the test process.
 * Each test writes files, has the library read the folder again, and then works the row buttons
 * and the rename sheet as a user would. The outcome is read in three places that must agree: the
 * names on disk, the rows of the list and the engine's notice. Since the folder is shared by the
 * tests, the scene empties it before and after each use, and a notice has to be cleared before the
 * next one can be told apart from it.
 */
#include "ui/library/ListaGrabaciones.h"
#include "Escena.h"
#include "audio/Fallo.h"
#include "audio/Rutas.h"
#include "soporte/Escritorio.h"
#include "soporte/SoloLectura.h"
#include "soporte/Temporal.h"
#include "ui/controls/Lienzo.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// The recordings folder of the test process, emptied, and the list over the engine's library.
struct EscenaGrabaciones {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    fs::path carpeta = Rutas::grabaciones();
    std::unique_ptr<ListaGrabaciones> lista;

    // The folder is emptied before the library reads it, and the library is refreshed before the
    // list is built, so the list starts with no rows left from another test.
    EscenaGrabaciones() {
        m.fondo->descartar();
        calmar(m);
        for (const auto& e : fs::directory_iterator(carpeta))
            fs::remove_all(e.path());
        b.refrescarGrabaciones();
        lista = std::make_unique<ListaGrabaciones>(m.motor(), b);
        lista->resize(900, 300);
        lista->show();
        QCoreApplication::processEvents();
    }
    // The folder is the whole test process's: what a test wrote there would show in the next
    // test's library.
    ~EscenaGrabaciones() {
        // The list goes first, so no widget is left over files that are being removed. The calls
        // below take an error code because a failure here must not throw out of the destructor.
        lista.reset();
        std::error_code e;
        for (const auto& f : fs::directory_iterator(carpeta, e))
            fs::remove_all(f.path(), e);
    }
    // Files holding their own names, then the folder read again.
    void escribir(std::initializer_list<const char*> nombres) {
        // The name as content makes a file recognisable by its first byte, and it is neither sound
        // nor video, whatever its extension says. Tests that need a playable file use escribirWav
        // instead.
        for (const char* n : nombres)
            std::ofstream(carpeta / n) << n;
        b.refrescarGrabaciones();
    }
    QStringList nombres() const {
        QStringList r;
        for (const auto& f : lista->filas())
            r << f.nombre->text();
        return r;
    }
    // Finds a row by its exact file name and throws if there is none, which ends the test at once.
    // The reference points into the list's own rows, so ask again after anything that may rebuild
    // them instead of keeping it.
    const ListaGrabaciones::Fila& fila(const QString& nombre) const {
        for (const auto& f : lista->filas())
            if (f.nombre->text() == nombre) return f;
        throw std::runtime_error("sin fila");
    }
    // A set, because a directory is read in no particular order.
    std::set<std::string> archivos() const {
        std::set<std::string> r;
        for (const auto& e : fs::directory_iterator(carpeta))
            r.insert(e.path().filename().string());
        return r;
    }
};

TEST(ListaGrabaciones, VaciaYFiltroYOrden) {
    EscenaGrabaciones e;
    EXPECT_EQ(e.lista->textoVacio(),
              "Aún no hay grabaciones. Usa «Grabar» arriba (audio o video).");
    EXPECT_EQ(e.lista->ruta().text(), QString::fromStdString(e.carpeta.string()));
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*e.lista, dpr), "grabaciones-vacia", "lista");

    // Five of the seven are listed. The extension is matched whatever its case, so b.MOV and c.WAV
    // are in, while notas.txt and d.aiff are left out.
    e.escribir({"a.wav", "b.MOV", "notas.txt", "c.WAV", "d.aiff", "e.mp4", "f.m4a"});
    EXPECT_FALSE(e.lista->textoVacio());
    QStringList nombres = e.nombres();
    // Sorted so that only which files appear is compared here; their order is checked next.
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({"a.wav", "b.MOV", "c.WAV", "e.mp4", "f.m4a"}));
    // Rows in the library's order (newest first; creation times may be too coarse to order
    // files written in one go, so the order is given here).
    std::vector<QUrl> orden;
    for (const char* n : {"f.m4a", "e.mp4", "c.WAV", "b.MOV", "a.wav"})
        orden.push_back(url(e.carpeta / n));
    e.b.ponerGrabaciones(orden);
    EXPECT_EQ(e.nombres(), QStringList({"f.m4a", "e.mp4", "c.WAV", "b.MOV", "a.wav"}));
    QCoreApplication::processEvents(); // the rows laid out
    EXPECT_TRUE(ListaGrabaciones::esPelicula(e.fila("e.mp4").url));
    EXPECT_FALSE(ListaGrabaciones::esPelicula(e.fila("b.MOV").url)) << "compared as written";
    EXPECT_FALSE(ListaGrabaciones::esPelicula(e.fila("c.WAV").url));
    EXPECT_EQ(e.fila("a.wav").papelera->toolTip(), "Mover a la papelera");
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*e.lista, dpr), "grabaciones", "lista");

    // The request to show the file is recorded in mostrados, where the path can be compared.
    e.fila("a.wav").mostrar->click();
    EXPECT_EQ(e.m.mostrados, std::vector<fs::path>{e.carpeta / "a.wav"});
}

// A refused name leaves both files as they were and says why; "Mezcla" (its own name) is no
// change at all.
TEST(ListaGrabaciones, Renombrar) {
    const QString antes = u"No se pudo renombrar «Mezcla.wav»: "_s;
    const QString control = antes + u"el nombre no puede llevar caracteres de control"_s;
    struct Caso {
        QString nombre;
        std::set<std::string> quedan;
        // No value means that the rename must leave no notice at all.
        std::optional<QString> aviso;
    };
    const std::set<std::string> igual{"Mezcla.wav", "otra.wav"};
    // The sheet asks for the name without its extension, and the old extension is added to
    // whatever is typed: "fiesta" gives fiesta.wav, and "fiesta.wav" gives fiesta.wav.wav. The
    // last cases cover control characters at different places in the name, among them U+0085,
    // which lies outside ASCII, so a check for codes below 32 would not be enough.
    const Caso casos[] = {
        {u"fiesta"_s, {"fiesta.wav", "otra.wav"}, {}},
        {u"fiesta.wav"_s, {"fiesta.wav.wav", "otra.wav"}, {}},
        {u"Mezcla"_s, igual, {}},
        {u"otra"_s, igual, antes + u"ya hay un archivo llamado «otra.wav»"_s},
        {u"a/b"_s, igual, antes + u"el nombre no puede llevar «/»"_s},
        {u""_s, igual, antes + u"el nombre está vacío"_s},
        // A NUL would end the name there: "fi" without its extension, out of the list.
        {u"fi"_s + QChar(u'\0') + u"esta"_s, igual, control},
        {u"fi\testa"_s, igual, control},
        {u"fiesta\n"_s, igual, control},
        {u"fi"_s + QChar(0x85) + u"esta"_s, igual, control},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        // A new scene for each case, so that a rename or a notice from the last one cannot carry
        // over.
        EscenaGrabaciones e;
        e.escribir({"otra.wav", "Mezcla.wav"});
        e.fila("Mezcla.wav").renombrar->click();
        ASSERT_TRUE(e.lista->hoja());
        EXPECT_EQ(e.lista->hoja()->windowModality(), Qt::WindowModal);
        EXPECT_EQ(e.lista->campoNombre()->text(), "Mezcla");
        EXPECT_EQ(e.lista->campoNombre()->width(), 280);
        EXPECT_EQ(e.lista->hoja()->windowTitle(), ListaGrabaciones::tituloRenombrar);
        EXPECT_EQ(e.lista->hoja()->focusWidget(), e.lista->campoNombre());
        // The whole name is selected, so typing replaces it.
        EXPECT_EQ(e.lista->campoNombre()->selectedText(), "Mezcla");
        e.lista->campoNombre()->setText(c.nombre);
        // Return saves.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {});
        QApplication::sendEvent(e.lista->campoNombre(), &enter);
        // The closed sheet is deleted later, through the event loop. Without delivering those
        // events here, hoja() would still find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(e.lista->hoja()) << "the sheet closes";
        EXPECT_EQ(e.archivos(), c.quedan);
        EXPECT_EQ(e.nombres().size(), 2);
        EXPECT_EQ(e.m->aviso(), c.aviso);
        // otra.wav holds its own name, so its first byte is 'o'. Had Mezcla.wav been moved over
        // it, this would read 'M'.
        EXPECT_EQ(std::ifstream(e.carpeta / "otra.wav").rdbuf()->sgetc(), 'o')
            << "the other recording is untouched";
    }
}

// A folder that allows no change, and a file gone meanwhile: the rename and the move to the
// trash fail, say why, and leave the file and its row as they were.
TEST(ListaGrabaciones, FallosQueSeDicen) {
    EscenaGrabaciones e;
    e.escribir({"Mezcla.wav"});
    {
        // The guard lives only as long as this block, because removing the file further down needs
        // a folder that allows changes again.
        SoloLectura cerrada(e.carpeta);
        if (!cerrada.puede()) GTEST_SKIP() << "no way to close the folder here";
        e.fila("Mezcla.wav").renombrar->click();
        ASSERT_TRUE(e.lista->hoja());
        e.lista->campoNombre()->setText(u"fiesta"_s);
        e.lista->botonGuardar()->click();
        EXPECT_EQ(e.m->aviso(),
                  u"No se pudo renombrar «Mezcla.wav»: la carpeta no permite cambios"_s);
        EXPECT_EQ(e.archivos(), std::set<std::string>{"Mezcla.wav"});
        EXPECT_EQ(e.nombres(), QStringList{"Mezcla.wav"});

        // Cleared so that the next notice can only come from the trash button.
        e.m->ponerAviso(std::nullopt);
        e.fila("Mezcla.wav").papelera->click();
        EXPECT_EQ(e.m->aviso(),
                  u"No se pudo mover «Mezcla.wav» a la papelera: la carpeta no permite cambios"_s);
        EXPECT_EQ(e.archivos(), std::set<std::string>{"Mezcla.wav"});
        EXPECT_EQ(e.nombres(), QStringList{"Mezcla.wav"});
    }

    // A copy of the address, kept for the direct call to renombrarArchivo once the file is gone.
    const QUrl ida = e.fila("Mezcla.wav").url;
    fs::remove(e.carpeta / "Mezcla.wav");
    e.m->ponerAviso(std::nullopt);
    // The folder has not been read again since the removal, so the row is still there to be
    // clicked.
    e.fila("Mezcla.wav").papelera->click();
    EXPECT_EQ(e.m->aviso(),
              u"No se pudo mover «Mezcla.wav» a la papelera: ya no está en su carpeta"_s);
    // Called without the sheet, the rename reports by throwing a Fallo, whose message has the same
    // form as the notices above. ADD_FAILURE is reached only if nothing was thrown.
    try {
        ListaGrabaciones::renombrarArchivo(ida, u"fiesta"_s);
        ADD_FAILURE() << "renamed a file that is gone";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.mensaje(), "No se pudo renombrar «Mezcla.wav»: ya no está en su carpeta");
    }
    EXPECT_TRUE(e.archivos().empty());
}

TEST(ListaGrabaciones, CancelarNoCambiaNada) {
    EscenaGrabaciones e;
    e.escribir({"Mezcla.wav"});
    e.fila("Mezcla.wav").renombrar->click();
    ASSERT_TRUE(e.lista->hoja());
    e.lista->campoNombre()->setText("otro");
    // Rejecting the sheet drops the typed name. As after a save, the deferred deletion has to run
    // before hoja() is empty.
    e.lista->hoja()->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e.lista->hoja());
    EXPECT_EQ(e.archivos(), std::set<std::string>{"Mezcla.wav"});
}

TEST(ListaGrabaciones, PapeleraYBibliotecaYCarpeta) {
    EscenaGrabaciones e;
    e.escribir({"a.wav"});
    // b.wav has to be a real WAV, since it goes into the library; a.wav only goes to the trash and
    // can hold anything.
    escribirWav(e.carpeta / "b.wav");
    e.b.refrescarGrabaciones();
    ASSERT_EQ(e.nombres().size(), 2);

    // Twice into the library: one track.
    e.fila("b.wav").agregar->click();
    // The first import has to settle before the second click, so that the click meets a track the
    // library already has.
    calmar(e.m);
    e.fila("b.wav").agregar->click();
    calmar(e.m);
    EXPECT_EQ(e.b.pistas().size(), 1u);

    // The trash of the test process's own data folder.
    e.fila("a.wav").papelera->click();
    EXPECT_EQ(e.nombres(), QStringList{"b.wav"});
    // The freedesktop layout: trashed files lie under Trash/files in the user's data folder.
    const fs::path papelera =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
        "/Trash/files";
    EXPECT_TRUE(fs::exists(papelera / "a.wav"));

    // "Abrir carpeta" opens the folder; the arrow reads it again.
    {
        // While this object lives, the addresses opened on the desktop are collected in it and can
        // be compared.
        Escritorio abiertas;
        e.lista->botonAbrir().click();
        EXPECT_EQ(abiertas.urls, std::vector<QUrl>{url(e.carpeta)});
    }
    escribirWav(e.carpeta / "c.wav");
    e.lista->botonRefrescar().click();
    // b.wav and the new c.wav; a.wav is already in the trash.
    EXPECT_EQ(e.nombres().size(), 2);
}

// Recordings an earlier run left unfinished: each row says what became of it, and one that
// cannot be played, asked into the library, says why it is not added (as any file that
// cannot be read does).
TEST(ListaGrabaciones, InterrumpidasLoDicen) {
    EscenaGrabaciones e;
    // All of these hold only text. salvada.wav, written next, is the one file here that can really
    // be read as sound.
    e.escribir({"rota.m4a", "lenta.m4a", "dejada.m4a", "otra.wav", "borrada.wav"});
    escribirWav(e.carpeta / "salvada.wav");
    const auto ruta = [&](const char* n) {
        return QString::fromStdString((e.carpeta / n).string());
    };
    using Estado = GrabacionInterrumpida::Estado;
    // A default entry, as for lenta.m4a, is a recording whose recovery is still under way. The
    // number is the length saved in seconds: 754.3 is 12 × 60 + 34.3, shown as 12:34. The text is
    // the reason that the row puts after its colon.
    e.b.ponerInterrumpidas(
        {{ruta("rota.m4a"), {Estado::irrecuperable, 0, u"se cortó antes de su primer segundo"_s}},
         {ruta("lenta.m4a"), {}},
         {ruta("dejada.m4a"), {Estado::sinReparar, 0, u"su reparación no terminó la última vez"_s}},
         {ruta("salvada.wav"), {Estado::recuperada, 754.3, {}}}});
    // otra.wav and borrada.wav are listed but have no entry above, so they count as ordinary
    // recordings and show no note.
    e.b.ponerGrabaciones({url(e.carpeta / "rota.m4a"), url(e.carpeta / "lenta.m4a"),
                          url(e.carpeta / "dejada.m4a"), url(e.carpeta / "salvada.wav"),
                          url(e.carpeta / "otra.wav"), url(e.carpeta / "borrada.wav")});
    QCoreApplication::processEvents();
    EXPECT_EQ(e.fila("rota.m4a").nota->text(),
              "Interrumpida, no se puede reproducir: se cortó antes de su primer segundo");
    EXPECT_EQ(e.fila("lenta.m4a").nota->text(), "Interrumpida: recuperando lo grabado…");
    EXPECT_EQ(e.fila("dejada.m4a").nota->text(),
              "Interrumpida, se dejó como estaba: su reparación no terminó la última vez");
    EXPECT_EQ(e.fila("salvada.wav").nota->text(),
              "Interrumpida: se recuperó hasta el corte (12:34)");
    EXPECT_TRUE(e.fila("rota.m4a").nota->isVisibleTo(e.lista.get()));
    EXPECT_FALSE(e.fila("otra.wav").nota->isVisibleTo(e.lista.get()));
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*e.lista, dpr), "grabaciones-interrumpidas", "lista");

    // Each file fails for its own reason: it cannot be recovered, it is still being recovered, its
    // content is not readable, or it is gone. For the first two the notice speaks of the
    // interruption and not of an unreadable file.
    const std::pair<const char*, const char*> noSeAgregan[] = {
        {"rota.m4a", "No se pudo agregar «rota.m4a» a la biblioteca: la grabación se "
                     "interrumpió y no se puede reproducir (se cortó antes de su primer segundo)"},
        {"lenta.m4a", "No se pudo agregar «lenta.m4a» a la biblioteca: la grabación se "
                      "interrumpió y aún se está recuperando; prueba en un momento"},
        {"otra.wav", "No se pudo agregar «otra.wav» a la biblioteca: no tiene sonido ni imagen "
                     "que se puedan leer"},
        {"borrada.wav", "No se pudo agregar «borrada.wav» a la biblioteca: ya no está en su "
                        "carpeta"},
    };
    // Gone from the folder behind the list's back.
    fs::remove(e.carpeta / "borrada.wav");
    // The notice is cleared at the end of each turn, so a click that says nothing cannot pass on
    // the message of the one before.
    for (const auto& [nombre, aviso] : noSeAgregan) {
        e.fila(nombre).agregar->click();
        calmar(e.m);
        EXPECT_EQ(e.m->aviso(), aviso);
        e.m->ponerAviso(std::nullopt);
    }
    EXPECT_TRUE(e.b.pistas().empty());
    // A recovered recording is added like any other, and without a notice.
    e.fila("salvada.wav").agregar->click();
    calmar(e.m);
    EXPECT_EQ(e.b.pistas().size(), 1u);
    EXPECT_EQ(e.m->aviso(), std::nullopt);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
