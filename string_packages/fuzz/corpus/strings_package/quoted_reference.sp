VERSION 1
CONFIG s:\bin\tessera.cfg
ID 1
REFERENCE """""""r, k short"
   TEXT_LANGUA