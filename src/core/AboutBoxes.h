#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// What the two about boxes share, and the About command's choice between them.
namespace modMain {

// ProgramTitle " Software, v. " major.minor.revision of the program, e.g.
// "Orvix II Software, v. 11.1.9": the main window's caption and the about boxes' version line.
QString ProgramTitleWithVersion();
// The web address shown for the edition: the Harlund site, the Bralvent site, the Kelda
// distributor's site, or the maker's site. Settings of the edition settings file.
QString EditionWebAddress(const QString& edition);
// The e-mail address of the Kelda distributor (a setting).
QString KeldaMailAddress();

// The about box of the running edition (frmAboutKelda for "kelda", frmAbout otherwise).
QDialog* CreateAboutBox(QWidget* owner);
// Shows that box modally, then runs whenClosed: the opener ends its window session there
// (the session belongs to the link, above this library).
void ShowAbout(QWidget* owner, const std::function<void()>& whenClosed = {});

} // namespace modMain
