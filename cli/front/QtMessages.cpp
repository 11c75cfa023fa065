#include "cli/front/QtMessages.h"

#include <QString>
#include <QtGlobal>

#include <iostream>

namespace front {

namespace {

const char* programName = "zunda";

void Quiet(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << programName << ": " << text.toStdString() << "\n";
}

} // namespace

void QuietQtMessages(const char* program)
{
    programName = program;
    qInstallMessageHandler(Quiet);
}

} // namespace front
