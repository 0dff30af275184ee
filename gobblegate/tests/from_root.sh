#!/bin/sh
# Starts the program named by GOBBLEGATE with / as its working folder, as a desktop menu or a
# file manager starts a program from a folder of their own.
cd / && exec "$GOBBLEGATE"
