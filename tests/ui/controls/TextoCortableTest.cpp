#include "ui/controls/TextoCortable.h"

#include "ui/controls/BotonDJ.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Perilla.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace Qt::StringLiterals;

// A control whose text is cut gives it whole in its tooltip, before its own help.
TEST(TextoCortable, UnTextoCortadoEncabezaLaAyuda) {
    BotonDJ boton(u"Sweep down"_s, false, {}, [] {});
    boton.setToolTip(u"Mantén pulsado"_s);
    boton.resize(200, 26);
    EXPECT_FALSE(boton.textoCortado());
    EXPECT_EQ(boton.ayudaTexto(), u"Mantén pulsado"_s);
    boton.resize(30, 26);
    EXPECT_TRUE(boton.textoCortado());
    EXPECT_NE(boton.textoVisible(), boton.texto());
    EXPECT_EQ(boton.ayudaTexto(), u"Sweep down\nMantén pulsado"_s);

    Etiqueta etiqueta(u"DURACIÓN DEL ECO 0.35 s"_s);
    etiqueta.resize(etiqueta.sizeHint());
    EXPECT_FALSE(etiqueta.textoCortado());
    EXPECT_TRUE(etiqueta.ayudaTexto().isEmpty());
    etiqueta.resize(40, etiqueta.height());
    EXPECT_EQ(etiqueta.ayudaTexto(), u"DURACIÓN DEL ECO 0.35 s"_s);

    // A knob drawn without its caption: the caption heads its tooltip.
    double v = 0;
    Perilla perilla(u"FILTER"_s, enlazarLocal(&v));
    perilla.resize(perilla.sizeHint());
    EXPECT_FALSE(perilla.textoCortado());
    const QSize conTitulo = perilla.sizeHint();
    perilla.ponerConTitulo(false);
    EXPECT_LT(perilla.sizeHint().height(), conTitulo.height());
    EXPECT_TRUE(perilla.textoCortado());
    EXPECT_TRUE(perilla.ayudaTexto().startsWith(u"FILTER\n"_s));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
