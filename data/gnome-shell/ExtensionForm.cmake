# Writes one form of the GNOME Shell extension: the form's template with the
# shared focus reporter in the place of @FOCUS_REPORTER@.
#   cmake -DTEMPLATE=extension-FORM.js.in -DREPORTER=FocusReporter.js -DOUTPUT=extension.js -P ExtensionForm.cmake
file(READ ${TEMPLATE} form)
file(READ ${REPORTER} reporter)
string(STRIP "${reporter}" reporter)
string(REPLACE "@FOCUS_REPORTER@" "${reporter}" form "${form}")
file(WRITE ${OUTPUT} "${form}")
