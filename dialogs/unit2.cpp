/*
 * Gives the about window its empty creation handler, a table of published names and the
 * registration of its resources. The table links each name the form definition may use to the
 * handler or to one of the nine control fields. RegisterAboutForm files the definition under the
 * class name as FORMDATA and the picture as ABOUTICON of type PNG.
 */
#include "dialogs/unit2.h"

#include <string_view>

#include "platform/rtl/resources.h"
#include "resources/pictures.h"

#include "unit2_form.h"

TAboutForm* AboutForm = nullptr;

void TAboutForm::FormCreate(TObject* /*Sender*/) {}

const TPublishedTable& TAboutForm::Published() const {
  // Built on the first call; every later call returns the same table.
  static const TPublishedTable Table =
      TPublishedTable::Of<TAboutForm>("TAboutForm", {{"FormCreate", &TAboutForm::FormCreate}},
                                      {{"Shape1", &TAboutForm::Shape1},
                                       {"Image1", &TAboutForm::Image1},
                                       {"AppName", &TAboutForm::AppName},
                                       {"Label1", &TAboutForm::Label1},
                                       {"Label2", &TAboutForm::Label2},
                                       {"Label3", &TAboutForm::Label3},
                                       {"Label4", &TAboutForm::Label4},
                                       {"Label5", &TAboutForm::Label5},
                                       {"Label6", &TAboutForm::Label6}});
  return Table;
}

void RegisterAboutForm() {
  RegisterResource("TAboutForm", "FORMDATA", unit2_form_view());
  RegisterResource("ABOUTICON", "PNG", AboutPng());
}
