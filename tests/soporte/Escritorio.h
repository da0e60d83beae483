#pragma once

// Main thread.

#include <QObject>
#include <QUrl>

#include <vector>

namespace tarvela::pruebas {

// Takes the desktop's opening of local files and folders while it lives: what the program
// asks QDesktopServices to open is noted here, and nothing opens.
class Escritorio : public QObject {
    Q_OBJECT

public:
    Escritorio();
    ~Escritorio() override;

    std::vector<QUrl> urls;

public slots:
    void abrir(const QUrl& url) { urls.push_back(url); }
};

} // namespace tarvela::pruebas
