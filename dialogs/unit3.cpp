/*
 * Gives the help window its empty creation handler, a table of published names and the
 * registration of its definition. The table links the handler and the six label fields to the
 * names the definition uses; RegisterHelpForm files the definition under the class name as
 * FORMDATA.
 */
#include "dialogs/unit3.h"

#include <string_view>

#include "platform/rtl/resources.h"

#include "unit3_form.h"

THelpForm* HelpForm = nullptr;

void THelpForm::FormCreate(TObject* /*Sender*/) {}

const TPublishedTable& THelpForm::Published() const {
  static const TPublishedTable Table =
      TPublishedTable::Of<THelpForm>("THelpForm", {{"FormCreate", &THelpForm::FormCreate}},
                                     {{"AppName", &THelpForm::AppName},
                                      {"AppName1", &THelpForm::AppName1},
                                      {"AppName2", &THelpForm::AppName2},
                                      {"AppName3", &THelpForm::AppName3},
                                      {"AppName4", &THelpForm::AppName4},
                                      {"AppName5", &THelpForm::AppName5}});
  return Table;
}

void RegisterHelpForm() {
  RegisterResource("THelpForm", "FORMDATA", unit3_form_view());
}
