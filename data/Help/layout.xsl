<?xml version="1.0" encoding="UTF-8"?>
<!-- Page frame shared by the help and about pages: turns the page's own
     markup into an HTML page in the manager's dark look. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <xsl:template name="page">
    <xsl:param name="body"/>
    <html lang="en">
      <head>
        <meta charset="UTF-8"/>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <title><xsl:value-of select="/*/@title"/></title>
        <style>
          body { margin: 0; background: #15171c; color: #c0c0c0;
                 font: 15px/1.55 "Noto Sans", "DejaVu Sans", sans-serif; }
          main { max-width: 52em; margin: 0 auto; padding: 1.5em 2em 3em; }
          h1 { color: #00ffff; font-size: 1.7em; font-weight: 600; margin: 0.4em 0 0.2em;
               border-bottom: 2px solid #2a6f78; padding-bottom: 0.3em; }
          h2 { color: #00ffff; font-size: 1.2em; font-weight: 600; margin: 1.8em 0 0.4em; }
          a { color: #7fe9ff; }
          p, li { color: #c8c8c8; }
          nav ol { columns: 2; padding-left: 1.4em; }
          .ui { color: #ffffff; font-weight: 600; white-space: nowrap; }
          kbd { border: 1px solid #4a4f5a; border-radius: 3px; padding: 0 0.3em;
                background: #23262d; color: #ffffff; font: inherit; }
          .note { border-left: 3px solid #00c8d8; background: #1c2027;
                  padding: 0.5em 1em; margin: 1em 0; }
          table.facts { border-collapse: collapse; margin: 1.2em 0; min-width: 24em; }
          table.facts th { text-align: left; font-weight: normal; color: #9aa0a8;
                           padding: 0.45em 1.5em 0.45em 0; }
          table.facts td { color: #ffffff; font-weight: 600; padding: 0.45em 0; }
          table.facts tr { border-bottom: 1px solid #2b2f37; }
          .missing { color: #7d828a; font-weight: normal; font-style: italic; }
          footer { margin-top: 3em; font-size: 0.85em; color: #7d828a; }
        </style>
      </head>
      <body>
        <main>
          <h1><xsl:value-of select="/*/@title"/></h1>
          <xsl:copy-of select="$body"/>
        </main>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Para">
    <p><xsl:apply-templates/></p>
  </xsl:template>

  <xsl:template match="Steps">
    <ol><xsl:apply-templates/></ol>
  </xsl:template>

  <xsl:template match="List">
    <ul><xsl:apply-templates/></ul>
  </xsl:template>

  <xsl:template match="Item">
    <li><xsl:apply-templates/></li>
  </xsl:template>

  <xsl:template match="Note">
    <div class="note"><xsl:apply-templates/></div>
  </xsl:template>

  <xsl:template match="Ui">
    <span class="ui"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="Key">
    <kbd><xsl:apply-templates/></kbd>
  </xsl:template>

  <xsl:template match="Ref">
    <a href="#{@to}"><xsl:apply-templates/></a>
  </xsl:template>
</xsl:stylesheet>
