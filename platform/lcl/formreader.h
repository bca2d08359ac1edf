// The reader of stored form definitions: one XML text per window class, registered in the
// resource list under the class name with the type "FORMDATA".
#pragma once

class TCustomForm;
class TPublishedTable;

// Builds Form's components from the definition named Table.ClassName, binds the table's
// fields and the definition's event handlers. Raises EFormDefinitionError naming the
// definition and the line for anything the definition or the table gets wrong.
void ReadFormDefinition(TCustomForm& Form, const TPublishedTable& Table);
