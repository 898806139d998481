# Writes one form of the GNOME Shell extension: the form's template with the
# shared focus reporter and profile indicator in the places of @FOCUS_REPORTER@
# and @PROFILE_INDICATOR@.
#   cmake -DTEMPLATE=extension-FORM.js.in -DREPORTER=FocusReporter.js -DINDICATOR=ProfileIndicator.js
#         -DOUTPUT=extension.js -P ExtensionForm.cmake
file(READ ${TEMPLATE} form)
foreach(part REPORTER:FOCUS_REPORTER INDICATOR:PROFILE_INDICATOR)
  string(REPLACE ":" ";" part ${part})
  list(GET part 0 file)
  list(GET part 1 place)
  file(READ ${${file}} text)
  string(STRIP "${text}" text)
  string(REPLACE "@${place}@" "${text}" form "${form}")
endforeach()
file(WRITE ${OUTPUT} "${form}")
