<?xml version="1.0" encoding="windows-1252"?>
<!-- The entry page in its Small size; the page itself is EntryBody.xsl. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="EntryBody.xsl"/>
  <xsl:output method="html" encoding="windows-1252" indent="no"/>
  <xsl:variable name="fontSize">10px</xsl:variable>
  <xsl:variable name="headSize">14px</xsl:variable>
</xsl:stylesheet>
