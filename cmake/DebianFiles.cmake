# Run by CPack in the staged tree before it makes the Debian package: the
# manual page compressed and the package's changelog added, as Debian
# policy has them (gzip -9n: no name or time stamp, the same bytes on
# every build).
set(staged ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(COPY_FILE ${CPACK_TAMRIX_DEBIAN_CHANGELOG} ${staged}/${CPACK_TAMRIX_DOCDIR}/changelog.Debian)
execute_process(COMMAND gzip -9nf ${staged}/${CPACK_TAMRIX_MANUAL}
                                  ${staged}/${CPACK_TAMRIX_DOCDIR}/changelog.Debian
                COMMAND_ERROR_IS_FATAL ANY)
